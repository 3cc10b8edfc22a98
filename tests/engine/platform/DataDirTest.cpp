// The folder that keeps the profile: where it is by default, made for its owner alone,
// and refused in words when it cannot hold a profile.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "TempDir.h"
#include "engine/platform/Platform.h"

using namespace engine;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets (or unsets, with null) an environment variable for one test.
class EnvVar {
public:
    // The old value is copied into a string before anything changes, because the pointer getenv
    // returns may stop being good once setenv or unsetenv runs.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that was not set before is unset again rather than left empty; the empty optional
    // is what tells the two apart.
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object. The tests pass string
    // literals, which do.
    const char* name_;
    std::optional<std::string> old_;
};

// The mask keeps the permission bits together with setuid, setgid and sticky, and drops the file
// type. A failed stat also gives 0, so a missing path can never equal an expected mode such as
// 0700.
unsigned Mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(DataDir, DefaultFollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // A null xdg unsets the variable while "" sets it to nothing; both must fall back to the
    // folder under HOME.
    const Case cases[] = {
        {"/x/data", "/home/p", "/x/data/floemark"},
        {nullptr, "/home/p", "/home/p/.local/share/floemark"},
        {"", "/home/p", "/home/p/.local/share/floemark"},
        {"relative/data", "/home/p", "/home/p/.local/share/floemark"},  // not absolute: ignored
    };
    for (const Case& c : cases) {
        // Both guards live for one turn of the loop, so the caller's environment is back before
        // the next case changes it.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(Platform::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(DataDir, AMissingFolderIsMadeForItsOwnerAloneWithItsParents) {
    TempDir dir;
    // Neither share nor deeper exists yet, so one call has to make three levels.
    const fs::path data = dir / "share/deeper/floemark";
    EXPECT_EQ(Platform::PrepareDataDir(data), std::nullopt);
    EXPECT_TRUE(fs::is_directory(data));
    EXPECT_EQ(Mode(data), 0700u);
    // Made again, or named with a trailing slash, it is the same ready folder.
    EXPECT_EQ(Platform::PrepareDataDir(data), std::nullopt);
    // The slash gives the path an empty last component, so code that looked at filename() alone
    // would see no name here.
    EXPECT_EQ(Platform::PrepareDataDir(data.string() + "/"), std::nullopt);
    EXPECT_EQ(Mode(data), 0700u);
}

TEST(DataDir, AnExistingFolderKeepsItsPermissions) {
    TempDir dir;
    const fs::path data = dir / "shared";
    // The mode is set by a separate chmod because the umask would cut down the one given at
    // creation. 0755 differs from the 0700 of a newly made folder, so a tightened mode would show.
    fs::create_directory(data);
    ::chmod(data.c_str(), 0755);
    EXPECT_EQ(Platform::PrepareDataDir(data), std::nullopt);
    EXPECT_EQ(Mode(data), 0755u);
}

TEST(DataDir, AnUnusablePlaceIsRefusedWithItsReason) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    struct Case {
        fs::path path;
        const char* reason;
    };
    // The second path has a regular file as its parent, so no folder can be made below it. The
    // third is empty, as when no default could be worked out.
    const Case cases[] = {
        {dir / "file", "is not a folder"},
        {dir / "file/floemark", "cannot make"},
        {fs::path(), "no data folder is known"},
    };
    for (const Case& c : cases) {
        auto why = Platform::PrepareDataDir(c.path);
        // An empty optional means the folder is ready, so this has to stop the test before why is
        // dereferenced.
        ASSERT_TRUE(why.has_value()) << c.path;
        EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
    if (::geteuid() != 0) {  // the superuser writes anywhere
        const fs::path locked = dir / "locked";
        fs::create_directory(locked);
        ::chmod(locked.c_str(), 0500);
        // The answer is taken first and the write permission given back before any check, so an
        // ASSERT that returns early does not leave the folder locked.
        auto why = Platform::PrepareDataDir(locked);
        ::chmod(locked.c_str(), 0700);
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find("cannot write in"), std::string::npos) << *why;
    }
}

TEST(DataDir, AFolderOthersMayWriteInOrOfAnotherUserIsRefused) {
    TempDir dir;
    struct Case {
        const char* name;
        unsigned mode;
        bool otherOwner;
        const char* reason;
    };
    // The sticky bit in 01777 stops users from deleting each other's files but still lets them add
    // new ones, so that folder is refused like the plain 0777 one.
    const Case cases[] = {
        {"world", 0777, false, "others may write in"},
        {"shared-tmp", 01777, false, "others may write in"},
        {"group", 0770, false, "others may write in"},
        {"theirs", 0700, true, "belongs to another user"},
    };
    for (const Case& c : cases) {
        const fs::path path = dir / c.name;
        fs::create_directory(path);
        ::chmod(path.c_str(), c.mode);
        // Giving a folder away takes the superuser. For anyone else, or when chown fails, the
        // ownership case is passed over and the three mode cases still count.
        if (c.otherOwner && (::geteuid() != 0 || ::chown(path.c_str(), 65534, 65534) != 0)) continue;
        auto why = Platform::PrepareDataDir(path);
        ASSERT_TRUE(why.has_value()) << c.name;
        EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    }
}

TEST(DataDir, SetUpOverAnUnusableFolderPlaysTheSessionInMemory) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    // The data folder named here is a regular file, which PrepareDataDir refuses. SetUp must still
    // leave a working store, only without a folder behind it.
    Platform::SetUp({dir / "file", dir / "none.json", true});
    EXPECT_TRUE(Platform::dataDir().empty());
    EXPECT_FALSE(Platform::store().isPersistent());
    Platform::store().SetInt("intro", 1);
    EXPECT_EQ(Platform::store().GetInt("intro"), 1);
    // Platform's state is shared by the whole process, so it is cleared for the next test. The
    // checks above are EXPECTs, which do not return early, so this line is reached even when one
    // fails.
    Platform::Reset();
}

}  // namespace
