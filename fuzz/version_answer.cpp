// The statistics object's answer, from which the start reads the newest game version.
#include "FuzzCheck.h"

#include "game/backend/VersionAnswer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view answer = fuzz::Text(data, size);
    std::optional<int> version = floemark::ReadServerVersion(answer);
    // Read twice, the same: the start compares it with the device's version once per start.
    FUZZ_CHECK(floemark::ReadServerVersion(answer) == version, "the same answer gives the same version");
    return 0;
}
