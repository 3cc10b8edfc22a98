// The device-id file in the data folder, read at every start: the identity by which the
// server knows this device.
#include "FuzzCheck.h"

#include "engine/platform/Device.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

namespace {

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    const std::filesystem::path dir = fuzz::FreshDir("data");
    fuzz::WriteFile(dir / engine::Device::kIdFile, bytes);

    const std::string id = engine::Device(dir).uniqueIdentifier();
    FUZZ_CHECK(engine::Device::IsUuid(id), "the device always has an identity of the server's form");
    if (engine::Device::IsUuid(Trim(bytes))) FUZZ_CHECK(id == Trim(bytes), "a kept identity is the one used");
    // Whatever the file held, the next start has the same identity.
    FUZZ_CHECK(engine::Device(dir).uniqueIdentifier() == id, "the identity survives a restart");
    return 0;
}
