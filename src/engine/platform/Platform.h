// The platform's services, found through one locator:
//
//     Platform::store().SetInt("intro", 1);
//     Platform::device().uniqueIdentifier();
//     co_await Platform::http().Get(url, headers);
//     if (Platform::config().hasServer()) ...
//     Platform::links().Open("https://example.org/privacy-policy");
//
// Until SetUp runs (and again after Reset) every service is a null one that works without
// a disk, a network or a browser: a store in memory, an HTTP client whose every request
// fails to connect, a device with a per-process identifier and no network, an empty
// configuration (no server) and links that are only recorded. The game host sets the real
// services up from its options; tests set up their own in temporary folders and Reset.
// Main thread only.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "CurlHttp.h"
#include "Device.h"
#include "GameConfig.h"
#include "Http.h"
#include "KeyValueStore.h"
#include "Links.h"

namespace engine {

struct PlatformOptions {
    std::filesystem::path dataDir;     // empty: DefaultDataDir()
    std::filesystem::path configPath;  // empty: GameConfig::Locate's search
    bool headless = false;             // links are recorded, not opened
};

class Platform {
public:
    // The real services: the store and the device identifier in the data directory (made
    // if missing), the configuration file, the shared HTTP client, links.
    static void SetUp(const PlatformOptions& options);
    // Back to the null services; the old ones are shut down (running requests cancelled).
    static void Reset();

    static KeyValueStore& store();
    static Http& http();
    static Device& device();
    static GameConfig& config();
    static Links& links();
    // The data directory in use; empty while the null services serve.
    static const std::filesystem::path& dataDir();

    // For tests: one service replaced, the others kept.
    static void Provide(std::unique_ptr<KeyValueStore> store);
    static void Provide(std::unique_ptr<Http> http);
    static void Provide(std::unique_ptr<Device> device);
    static void Provide(GameConfig config);
    static void Provide(std::unique_ptr<Links> links);

    // $XDG_DATA_HOME/floemark, else ~/.local/share/floemark; empty when neither is known.
    static std::filesystem::path DefaultDataDir();
    // Makes `dir` ready to hold the profile: made when missing (its parents as usual, the
    // folder itself readable by its owner only, 0700), and checked to be a folder of this
    // user's that no other user may write in (group or world write permission) and that
    // this process can write in. An existing folder keeps its permissions. Nothing when it
    // is ready; otherwise the reason, in words for the player ("... is not a folder").
    static std::optional<std::string> PrepareDataDir(const std::filesystem::path& dir);
    static constexpr const char* kStoreFile = "store.sqlite";
};

// Sets the services up for its lifetime: the game host holds one.
class PlatformScope {
public:
    // With `real` false the null services serve (a run that only prints its help).
    explicit PlatformScope(const PlatformOptions& options, bool real = true) {
        if (real) Platform::SetUp(options);
        else Platform::Reset();
    }
    ~PlatformScope() { Platform::Reset(); }
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;
};

}  // namespace engine
