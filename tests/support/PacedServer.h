// One more instance of the local server (server/floemark-server.js on the database of
// scripts/backend start, found through $FLOEMARK_TEST_CONFIG) that lets a record grow at a
// person's pace, playSpeed 1, as a server for players does: the local server lets its
// machine clients play a million times faster. Started by the test on a free loopback
// port, stopped with it (and with the test's process, should that end first).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/platform/GameConfig.h"
#include "engine/platform/TempDir.h"
#include "support/LocalServer.h"

namespace testing_support {

class PacedServer {
public:
    PacedServer() {
#if defined(FLOEMARK_NODE) && defined(FLOEMARK_SERVER_DIR)
        const std::string config = ServerConfigPath();
        if (config.empty()) {
            why_ = "no local server: scripts/backend start, FLOEMARK_TEST_CONFIG";
            return;
        }
        std::ifstream in(std::filesystem::path(config).parent_path() / "parse-settings.json");
        auto settings = nlohmann::json::parse(in, nullptr, false);
        if (!settings.is_object() || !settings.contains("databaseURI")) {
            why_ = "no server settings beside " + config;
            return;
        }
        // The same database, keys and save limit; its own port, files and pace.
        settings.erase("publicURL");
        settings.erase("trustProxy");
        settings["port"] = LoopbackPort(false).port();
        settings["playSpeed"] = 1;
        settings["logsFolder"] = (dir_ / "logs").string();
        settings["gameConfigPath"] = (dir_ / "floemark.json").string();
        const std::string file = (dir_ / "settings.json").string();
        {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const std::string text = settings.dump();
            if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
                why_ = "cannot write " + file;
                if (fd >= 0) ::close(fd);
                return;
            }
            ::close(fd);
        }
        const std::string log = (dir_ / "server.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (::chdir(FLOEMARK_SERVER_DIR) != 0) ::_exit(127);
            ::execl(FLOEMARK_NODE, FLOEMARK_NODE, "floemark-server.js", file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The server writes the game's configuration once it answers.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!std::filesystem::exists(dir_ / "floemark.json")) {
            int status = 0;
            if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() > until) {
                pid_ = -1;
                std::ifstream l(log);
                why_ = "the paced server did not start: " + std::string(std::istreambuf_iterator<char>(l), {});
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        config_ = engine::GameConfig::Load((dir_ / "floemark.json").string());
#else
        why_ = "no node to run the server with";
#endif
    }
    ~PacedServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    PacedServer(const PacedServer&) = delete;
    PacedServer& operator=(const PacedServer&) = delete;

    // Empty when the server answers; else why it does not.
    const std::string& why() const { return why_; }
    const engine::GameConfig& config() const { return config_; }

private:
    platform_test::TempDir dir_;
    pid_t pid_ = -1;
    std::string why_;
    engine::GameConfig config_;
};

}  // namespace testing_support
