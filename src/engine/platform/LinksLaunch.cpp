// Handing a link to the desktop's browser, through xdg-open.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "Links.h"
#include "engine/core/Console.h"

namespace engine {

namespace {

// The full path of `program` on PATH, found before forking (the child only calls exec).
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue;
        std::string candidate = std::string(dir) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

}  // namespace

bool Links::Launch(const std::string& url) {
    std::string opener = FindOnPath("xdg-open");
    if (opener.empty()) {
        if (!launcherWarned_) Console::Warn("links: no xdg-open to open links with");
        launcherWarned_ = true;
        return false;
    }
    // Forks twice so that the browser's launcher belongs to init and never lingers as a
    // zombie of the game; the middle process only forks and exits.
    pid_t middle = ::fork();
    if (middle < 0) return false;
    if (middle == 0) {
        ::setsid();
        pid_t child = ::fork();
        if (child == 0) {
            int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
            ::execv(opener.c_str(), argv);
            ::_exit(127);
        }
        ::_exit(child < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
