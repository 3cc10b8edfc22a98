// The service locator: null services before set-up and after reset, real ones in the
// data directory in between.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/platform/Platform.h"

using namespace engine;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Platform's services are shared by the whole process, so each test starts from the null ones and
// puts them back, even after a failed assertion.
struct PlatformFixture : ::testing::Test {
    void SetUp() override { Platform::Reset(); }
    void TearDown() override { Platform::Reset(); }
};

TEST_F(PlatformFixture, NullServicesWorkWithoutDiskNetworkOrBrowser) {
    Platform::store().SetInt("intro", 1);
    EXPECT_EQ(Platform::store().GetInt("intro"), 1);
    EXPECT_FALSE(Platform::store().isPersistent());
    // The answer is ready at once, without waiting for a connection attempt, so callers need no
    // special path for the null service.
    auto answer = Platform::http().Get("http://127.0.0.1:1/never-sent");
    ASSERT_TRUE(answer.Ready());
    EXPECT_EQ(answer.Result().error, HttpError::ConnectFailed);
    EXPECT_FALSE(Platform::config().hasServer());
    EXPECT_FALSE(Platform::device().IsNetworkReachable());
    EXPECT_TRUE(Device::IsUuid(Platform::device().uniqueIdentifier()));
    EXPECT_TRUE(Platform::links().Open("https://example.org/"));
    EXPECT_EQ(Platform::links().opened().size(), 1u);
    EXPECT_TRUE(Platform::dataDir().empty());
}

TEST_F(PlatformFixture, SetUpKeepsTheProfileInTheDataDirectoryAcrossLaunches) {
    TempDir dir;
    fs::path data = dir / "data";  // made when missing
    // The stream is a temporary, so the configuration is complete on disk before SetUp reads it.
    std::ofstream(dir / "floemark.json") << R"({"playersUrl":"http://127.0.0.1:9/parse/classes/Player",)"
                                            R"("statisticsUrl":"http://127.0.0.1:9/s","offline":true})";
    Platform::SetUp({data, dir / "floemark.json", true});
    EXPECT_EQ(Platform::dataDir(), data);
    EXPECT_EQ(Platform::store().file(), data / Platform::kStoreFile);
    Platform::store().SetString("playerSave", "{\"level\":3}");
    // Kept to show that a later launch finds the same identifier and does not make a new one.
    std::string id = Platform::device().uniqueIdentifier();
    EXPECT_TRUE(Platform::config().hasServer());
    EXPECT_FALSE(Platform::device().IsNetworkReachable()) << "the configuration forces the network off";
    EXPECT_TRUE(Platform::links().recordOnly());

    // Drops the services but not the files: the null store lacks the key, while the next set-up on
    // the same directory finds it.
    Platform::Reset();
    EXPECT_FALSE(Platform::store().HasKey("playerSave"));
    EXPECT_FALSE(Platform::config().hasServer());

    {
        // Sets the platform up for this block only. The check after the block shows the null store
        // is back once the scope ends.
        PlatformScope scope({data, dir / "floemark.json", true});
        EXPECT_EQ(Platform::store().GetString("playerSave"), "{\"level\":3}");
        EXPECT_EQ(Platform::device().uniqueIdentifier(), id);
    }
    EXPECT_FALSE(Platform::store().isPersistent());
}

}  // namespace
