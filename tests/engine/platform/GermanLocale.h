// Switches the process to a German locale (a comma as decimal separator) for one test:
// the C locale through setlocale and the C++ global locale. An installed de_DE locale is
// used when there is one; otherwise one is built with localedef into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "TempDir.h"

extern char** environ;

namespace platform_test {

// A decimal comma and dots between thousands, as de_DE writes numbers.
struct GermanPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GermanLocale {
public:
    GermanLocale() : saved_(std::setlocale(LC_ALL, nullptr)), savedCpp_(std::locale()) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, name)) {
                cLocale_ = true;
                break;
            }
        if (!cLocale_ && BuildWithLocaledef()) cLocale_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        std::locale::global(std::locale(std::locale::classic(), new GermanPunct));
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        std::locale::global(savedCpp_);
        if (!locpath_.empty()) ::unsetenv("LOCPATH");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // True when the C library formats with a decimal comma now.
    bool cLocale() const { return cLocale_; }

private:
    bool BuildWithLocaledef() {
        std::string target = (dir_.path() / "de_DE.UTF-8").string();
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return false;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) return false;
        locpath_ = dir_.path().string();
        ::setenv("LOCPATH", locpath_.c_str(), 1);
        return true;
    }

    std::string saved_;
    std::locale savedCpp_;
    TempDir dir_;
    std::string locpath_;
    bool cLocale_ = false;
};

}  // namespace platform_test
