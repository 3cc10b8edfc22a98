// The build's configuration file, read at every start of both programs.
#include "FuzzCheck.h"

#include "engine/platform/GameConfig.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

namespace {

// A secret shown in the diagnostics; only a secret long enough to be told apart from the
// other values is looked for.
bool Leaks(const engine::GameConfig& c, const std::string& described, const std::string& secret) {
    if (secret.size() < 8) return false;
    for (const std::string* shown :
         {&c.playersUrl, &c.statisticsUrl, &c.statisticsId, &c.androidReleaseKey, &c.iosReleaseKey, &c.androidTestKey,
          &c.iosTestKey, &c.privacyHost, &c.packageId, &c.contactEmail, &c.testAdvert})
        if (shown->find(secret) != std::string::npos) return false;
    return described.find(secret) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string problems;
    std::optional<engine::GameConfig> config = engine::GameConfig::Parse(fuzz::Text(data, size), &problems);

    // The file as the programs read it at start gives the same configuration, or none.
    const std::filesystem::path file = fuzz::ScratchDir() / engine::GameConfig::kFileName;
    fuzz::WriteFile(file, fuzz::Text(data, size));
    const engine::GameConfig loaded = engine::GameConfig::Load(file);
    engine::GameConfig expected = config.value_or(engine::GameConfig{});
    if (config) expected.source = file;
    FUZZ_CHECK(loaded.Describe() == expected.Describe() && loaded.applicationId == expected.applicationId &&
                   loaded.restKey == expected.restKey,
               "the file reads as its text does");

    if (!config) return 0;
    const std::string described = config->Describe();
    FUZZ_CHECK(!Leaks(*config, described, config->applicationId), "the application key is never shown");
    FUZZ_CHECK(!Leaks(*config, described, config->restKey), "the REST key is never shown");
    (void)config->hasServer();
    return 0;
}
