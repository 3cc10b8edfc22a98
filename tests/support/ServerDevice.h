// A test device of its own (a fresh data folder) over the real services, talking to the
// local Parse Server named by $FLOEMARK_TEST_CONFIG (scripts/backend start). Without that
// server the test is skipped with the reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/GameConfig.h"
#include "support/GameTestWorld.h"

namespace testing_support {

class ServerDevice : public ::testing::Test {
protected:
    // Makes the device, its folder named from `prefix`; skips when no server is configured.
    void OpenDevice(const std::string& prefix) {
        const char* path = std::getenv("FLOEMARK_TEST_CONFIG");
        if (!path || !*path) GTEST_SKIP() << "FLOEMARK_TEST_CONFIG is not set: scripts/backend start first";
        if (!engine::GameConfig::Load(path).hasServer()) GTEST_SKIP() << "no server in " << path;
        dir_ = std::filesystem::temp_directory_path() / (prefix + engine::Device::NewUuid());
        options_ = {dir_, path, true};
        w_ = std::make_unique<GameTestWorld>(true, &options_);
    }
    void TearDown() override {
        w_.reset();
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path dir_;
    engine::PlatformOptions options_;
    std::unique_ptr<GameTestWorld> w_;
};

}  // namespace testing_support
