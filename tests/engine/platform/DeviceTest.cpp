// The device's identity, version and reachability.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "engine/platform/Device.h"

using engine::Device;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Two macros are needed because # quotes its argument unexpanded. STR expands it first, so a macro
// defined as 12 gives "12", where STR2 alone would give the macro's name.
#define STR2(x) #x
#define STR(x) STR2(x)

TEST(Device, IdentifierIsARandomUuidKeptAcrossLaunches) {
    TempDir dir;
    std::string first = Device(dir.path()).uniqueIdentifier();
    ASSERT_TRUE(Device::IsUuid(first)) << first;
    // The groups are 8-4-4-4-12 digits, so index 14 (8+1+4+1) opens the third group and index 19
    // (14+4+1) the fourth.
    EXPECT_EQ(first[14], '4') << "version 4";
    EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos) << "RFC 4122 variant";
    // A second Device on the same directory plays the next launch; it can only match by way of the
    // file.
    EXPECT_EQ(Device(dir.path()).uniqueIdentifier(), first);
    EXPECT_TRUE(fs::exists(dir / Device::kIdFile));

    TempDir other;
    EXPECT_NE(Device(other.path()).uniqueIdentifier(), first);
    // Without a data directory the identifier is new each time.
    EXPECT_NE(Device(fs::path()).uniqueIdentifier(), Device(fs::path()).uniqueIdentifier());
}

TEST(Device, AnUnreadableIdentifierFileIsKeptAsideAndReplaced) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // Device looks for it.
    std::ofstream(dir / Device::kIdFile) << "not an identifier\n";
    ::testing::internal::CaptureStderr();
    std::string id = Device(dir.path()).uniqueIdentifier();
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Device::IsUuid(id));
    EXPECT_NE(console.find("new identifier"), std::string::npos) << console;
    int kept = 0;
    // rfind with position 0 tries the start of the name only, so it is a prefix test, and each
    // match adds 1.
    for (const auto& e : fs::directory_iterator(dir.path()))
        kept += e.path().filename().string().rfind("device-id.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(Device(dir.path()).uniqueIdentifier(), id);
}

TEST(Device, AnIdentifierKnownFromElsewhereIsTakenBackAfterItsFileBecameUnreadable) {
    TempDir dir;
    const std::string old = Device(dir.path()).uniqueIdentifier();
    EXPECT_FALSE(Device(dir.path()).identifierReplaced());
    std::ofstream(dir / Device::kIdFile, std::ios::trunc) << "\x01\x02 half an id";
    ::testing::internal::CaptureStderr();
    Device device(dir.path());
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(device.identifierReplaced());
    EXPECT_NE(device.uniqueIdentifier(), old);
    EXPECT_FALSE(device.TakeBackIdentifier("not an identifier"));
    EXPECT_FALSE(device.TakeBackIdentifier(""));
    // Refused values must leave the flag set, so that the right identifier can still be taken back
    // afterwards.
    EXPECT_TRUE(device.identifierReplaced());
    ASSERT_TRUE(device.TakeBackIdentifier(old));
    EXPECT_EQ(device.uniqueIdentifier(), old);
    EXPECT_FALSE(device.identifierReplaced());
    EXPECT_EQ(Device(dir.path()).uniqueIdentifier(), old) << "kept in the file for the next start";
}

TEST(Device, ALinkPlantedAtTheIdentifiersNamesIsNeverWrittenThrough) {
    for (const char* planted : {"device-id.tmp", "device-id"}) {
        TempDir dir, elsewhere;
        const fs::path target = elsewhere / "victim";
        // Well formed on purpose: if it were read through the link, it would pass as an
        // identifier, and the comparison with id below would catch it.
        const std::string theirs = "00000000-0000-4000-8000-000000000000\n";
        std::ofstream(target) << theirs;
        fs::create_symlink(target, dir / planted);
        ::testing::internal::CaptureStderr();
        const std::string id = Device(dir.path()).uniqueIdentifier();
        ::testing::internal::GetCapturedStderr();
        std::stringstream after;
        after << std::ifstream(target).rdbuf();
        EXPECT_EQ(after.str(), theirs) << planted << ": the link's target is left alone";
        EXPECT_NE(id + "\n", theirs) << planted << ": not read through the link";
        struct stat st {};
        // lstat looks at the name itself. stat would follow a link left there and report its
        // target, a regular file too.
        ASSERT_EQ(::lstat((dir / Device::kIdFile).c_str(), &st), 0) << planted;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << planted;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << planted << ": the owner's alone";
        EXPECT_EQ(Device(dir.path()).uniqueIdentifier(), id) << planted;
    }
}

TEST(Device, AnEndlessIdentifierFileIsNotReadToTheEnd) {
    TempDir dir;
    // /dev/zero has no end, so reading all of it would hang the test rather than fail it.
    fs::create_symlink("/dev/zero", dir / Device::kIdFile);
    std::ofstream(dir / "long") << std::string(1 << 20, 'a');
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Device::IsUuid(Device(dir.path()).uniqueIdentifier()));
    // The rename puts the finite case, 1 MiB of letters, in place of whatever now holds the name.
    fs::rename(dir / "long", dir / Device::kIdFile);
    EXPECT_TRUE(Device::IsUuid(Device(dir.path()).uniqueIdentifier()));
    ::testing::internal::GetCapturedStderr();
}

TEST(Device, VersionIsTheBuildsWholeNumber) {
    EXPECT_EQ(Device::versionString(), STR(FLOEMARK_VERSION_NUMBER));
    // An empty string would pass the digit check below, since find_first_not_of finds nothing in
    // it.
    EXPECT_FALSE(Device::versionString().empty());
    EXPECT_EQ(Device::versionString().find_first_not_of("0123456789"), std::string::npos);
}

TEST(Device, NetworkCanBeForcedOffAndLoopbackMadeToCount) {
    // Braces, because with parentheses this would declare a function.
    Device d{fs::path()};
    d.SetLoopbackCounts(true);  // this machine has loopback at least
    EXPECT_TRUE(d.IsNetworkReachable());
    // Loopback still counts here, so this shows that forcing off wins over it.
    d.SetNetworkForcedOff(true);
    EXPECT_FALSE(d.IsNetworkReachable());
}

}  // namespace
