// The device's identity, version and reachability.
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "engine/platform/Device.h"

using engine::Device;
using platform_test::TempDir;
namespace fs = std::filesystem;

namespace {

#define STR2(x) #x
#define STR(x) STR2(x)

TEST(Device, IdentifierIsARandomUuidKeptAcrossLaunches) {
    TempDir dir;
    std::string first = Device(dir.path()).uniqueIdentifier();
    ASSERT_TRUE(Device::IsUuid(first)) << first;
    EXPECT_EQ(first[14], '4') << "version 4";
    EXPECT_NE(std::string("89ab").find(first[19]), std::string::npos) << "RFC 4122 variant";
    EXPECT_EQ(Device(dir.path()).uniqueIdentifier(), first);
    EXPECT_TRUE(fs::exists(dir / Device::kIdFile));

    TempDir other;
    EXPECT_NE(Device(other.path()).uniqueIdentifier(), first);
    // Without a data directory the identifier is new each time.
    EXPECT_NE(Device(fs::path()).uniqueIdentifier(), Device(fs::path()).uniqueIdentifier());
}

TEST(Device, AnUnreadableIdentifierFileIsKeptAsideAndReplaced) {
    TempDir dir;
    std::ofstream(dir / Device::kIdFile) << "not an identifier\n";
    ::testing::internal::CaptureStderr();
    std::string id = Device(dir.path()).uniqueIdentifier();
    std::string console = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Device::IsUuid(id));
    EXPECT_NE(console.find("new identifier"), std::string::npos) << console;
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        kept += e.path().filename().string().rfind("device-id.damaged-", 0) == 0;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(Device(dir.path()).uniqueIdentifier(), id);
}

TEST(Device, VersionIsTheBuildsWholeNumber) {
    EXPECT_EQ(Device::versionString(), STR(FLOEMARK_VERSION_NUMBER));
    EXPECT_FALSE(Device::versionString().empty());
    EXPECT_EQ(Device::versionString().find_first_not_of("0123456789"), std::string::npos);
}

TEST(Device, NetworkCanBeForcedOffAndLoopbackMadeToCount) {
    Device d{fs::path()};
    d.SetLoopbackCounts(true);  // this machine has loopback at least
    EXPECT_TRUE(d.IsNetworkReachable());
    d.SetNetworkForcedOff(true);
    EXPECT_FALSE(d.IsNetworkReachable());
}

}  // namespace
