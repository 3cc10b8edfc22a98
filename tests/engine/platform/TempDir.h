// A fresh folder for one test, removed with everything in it at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace platform_test {

// Ties a uniquely named directory to an object's lifetime; copying is disabled so that two objects
// can't both remove the same one.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "floemark-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern must be a writable buffer; on failure
        // path_ stays empty and the expectation reports it.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Where a test keeps the pictures it takes for a person to look at: the folder that
// FLOEMARK_SCREENSHOT_DIR names (kept), else a folder of the test program's own, removed
// when the program ends.
inline std::filesystem::path PictureFolder() {
    if (const char* kept = std::getenv("FLOEMARK_SCREENSHOT_DIR"); kept && *kept) return kept;
    static const TempDir own;
    return own.path();
}

}  // namespace platform_test
