// A player may close the window at any moment of the start: in the very first frame,
// while the first screen settles, while the music's tracks are still being made on their
// worker. Each of those quits must end the program cleanly: status 0, nothing reported by
// the sanitizers the build carries, no thread left to hold the process open.
//
// The real program is started again and again, as a player starts it, on SDL's dummy
// video driver (no display needed), once with this machine's sound device (none here:
// the game plays silent) and once with SDL's dummy sound device, whose audio thread mixes
// while the game quits. `--frames N` quits after N frames; the frames are paced in real
// time, so N spreads the quits over the first second of the game.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A quit no player would wait for: the program is taken as hung after this.
constexpr auto kHung = std::chrono::seconds(120);
// Programs run side by side, so that 200 starts under a sanitizer take minutes, not ten.
constexpr size_t kSideBySide = 4;

struct Quit {
    int frames;
    bool dummySound;  // SDL's dummy sound device instead of the machine's
};

struct Child {
    Quit quit{};
    fs::path dir;
    pid_t pid = -1;
    Clock::time_point started;
    bool hung = false;
    int status = 0;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::path(::testing::TempDir()) / "floemark-quit-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of this test, with the window's drivers chosen and no configuration
// of the player's found (the game plays on the device's profile alone).
std::vector<std::string> EnvironmentFor(const Quit& q, const fs::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
            v.rfind("XDG_CONFIG_HOME=", 0) == 0 || v.rfind("DISPLAY=", 0) == 0 || v.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    if (q.dummySound) env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_CONFIG_HOME=" + (dir / "config").string());
    return env;
}

bool Spawn(Child& r) {
    fs::create_directories(r.dir / "data");
    std::vector<std::string> argv = {FLOEMARK_WINDOW_PROGRAM, "--data-dir", (r.dir / "data").string(), "--frames",
                                     std::to_string(r.quit.frames)};
    std::vector<std::string> env = EnvironmentFor(r.quit, r.dir);
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (r.dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (r.dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    r.started = Clock::now();
    const int failed = posix_spawn(&r.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0;
}

// True once the run has ended (or been ended as hung).
bool Finished(Child& r) {
    int status = 0;
    const pid_t got = waitpid(r.pid, &status, WNOHANG);
    if (got == r.pid) {
        r.status = status;
        return true;
    }
    if (Clock::now() - r.started > kHung) {
        kill(r.pid, SIGKILL);
        waitpid(r.pid, &status, 0);
        r.hung = true;
        r.status = status;
        return true;
    }
    return false;
}

// What went wrong with a finished run, or empty when it quit cleanly.
std::string Fault(const Child& r) {
    const std::string err = ReadAll(r.dir / "err");
    std::string why;
    if (r.hung) why = "did not end within " + std::to_string(kHung.count()) + " s";
    else if (WIFSIGNALED(r.status)) why = "ended by signal " + std::to_string(WTERMSIG(r.status));
    else if (WEXITSTATUS(r.status) != 0) why = "exit status " + std::to_string(WEXITSTATUS(r.status));
    else if (err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos)
        why = "a sanitizer report";
    else if (ReadAll(r.dir / "out").find("first frame") == std::string::npos) why = "no first frame";
    if (why.empty()) return {};
    std::ostringstream s;
    s << "quit after " << r.quit.frames << " frames (" << (r.quit.dummySound ? "dummy" : "the machine's")
      << " sound device): " << why << "\n"
      << err.substr(err.size() > 6000 ? err.size() - 6000 : 0);
    return s.str();
}

TEST(WindowQuit, EndsCleanlyWhateverMomentOfTheStartItComesAt) {
    // 200 quits: after each of the first 50 frames, with both sound devices, twice.
    std::vector<Quit> quits;
    for (int round = 0; round < 2; ++round)
        for (int frames = 1; frames <= 50; ++frames)
            for (bool dummySound : {false, true}) quits.push_back({frames, dummySound});
    ASSERT_EQ(quits.size(), 200u);

    TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    std::vector<Child> running;
    std::vector<std::string> faults;
    size_t next = 0, done = 0;
    while (done < quits.size()) {
        while (running.size() < kSideBySide && next < quits.size()) {
            Child r;
            r.quit = quits[next];
            r.dir = tmp.path() / std::to_string(next);
            ++next;
            ASSERT_TRUE(Spawn(r)) << "cannot start " << FLOEMARK_WINDOW_PROGRAM;
            running.push_back(std::move(r));
        }
        for (size_t i = 0; i < running.size();) {
            if (!Finished(running[i])) {
                ++i;
                continue;
            }
            if (std::string f = Fault(running[i]); !f.empty()) faults.push_back(std::move(f));
            std::error_code ec;
            fs::remove_all(running[i].dir, ec);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
            ++done;
        }
        // Waiting on children, not on the game: nothing here depends on how long this is.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << quits.size() << " quits went wrong; the first:\n"
                                << (faults.empty() ? "" : faults.front());
}

}  // namespace
