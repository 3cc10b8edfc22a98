#include "Links.h"

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Console.h"

namespace engine {

namespace {

constexpr size_t kMaxLength = 4096;

bool StartsWith(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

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

bool Links::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxLength) return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 0x7F) return false;
    }
    for (std::string_view scheme : {"https://", "http://"})
        if (StartsWith(url, scheme)) return url.size() > scheme.size() && url[scheme.size()] != '/';
    return StartsWith(url, "market://") && url.size() > 9;
}

std::string Links::ForDesktop(std::string_view url) {
    if (StartsWith(url, "market://details?")) {
        return "https://play.google.com/store/apps/details?" + std::string(url.substr(17));
    }
    return std::string(url);
}

bool Links::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Console::Warn("links: refused a link that is not an http, https or market address");
        return false;
    }
    opened_.emplace_back(url);
    if (recordOnly_) return true;
    return Launch(ForDesktop(url));
}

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
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
