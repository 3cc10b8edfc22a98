#include "Platform.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "NullHttp.h"
#ifdef __EMSCRIPTEN__
#include "FetchHttp.h"
#endif
#include "engine/core/Console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// A null pointer means the service has not been made or was reset; the accessors test for that.
struct Services {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<Http> http;
    std::unique_ptr<Device> device;
    std::unique_ptr<GameConfig> config;
    std::unique_ptr<Links> links;
    fs::path dataDir;
};

// Built on the first call, so it doesn't depend on the order in which other files' statics are
// initialised.
Services& Current() {
    static Services services;
    return services;
}

}  // namespace

// A relative path in either variable is passed over, since it would move the profile with the
// working directory: HOME="games" leads to the password database instead.
fs::path Platform::DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "floemark";
    const char* home = std::getenv("HOME");
    if (!(home && *home == '/')) {
        passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (home && *home == '/') return fs::path(home) / ".local" / "share" / "floemark";
    return {};
}

std::optional<std::string> Platform::PrepareDataDir(const fs::path& given) {
    if (given.empty()) return "no data folder is known (neither XDG_DATA_HOME nor HOME is set)";
    // "dir/" names the same folder as "dir".
    const fs::path dir = given.has_filename() ? given : given.parent_path();
    const std::string name = dir.string();
    std::error_code ec;
    fs::file_status st = fs::status(dir, ec);
    if (st.type() == fs::file_type::not_found) {
        // The parents as the user's other programs make them; the profile's own folder
        // for its owner alone.
        if (dir.has_parent_path() && dir.parent_path() != dir) {
            fs::create_directories(dir.parent_path(), ec);
            if (ec) return "cannot make " + dir.parent_path().string() + ": " + ec.message();
        }
        // A folder that appeared since the lookup (EEXIST) is accepted here and judged by the
        // checks below.
        if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make " + name + ": " + std::strerror(errno);
        // Looks again so that `st` and `ec` describe the folder as it now is, not the earlier
        // failed lookup.
        st = fs::status(dir, ec);
    }
    if (ec) return "cannot look at " + name + ": " + ec.message();
    if (st.type() != fs::file_type::directory) return name + " is not a folder";
#ifndef __EMSCRIPTEN__
    // Another user who may write in the folder could plant links there, or swap the
    // player's files for their own. (A page's storage is its own: no other user has it.)
    struct stat own {};
    if (::stat(name.c_str(), &own) != 0) return "cannot look at " + name + ": " + std::strerror(errno);
    if (own.st_uid != ::geteuid()) return name + " belongs to another user";
    // Mode 0755 passes (0755 & 0022 is 0); 0775 leaves 0020 and is refused.
    if (own.st_mode & (S_IWGRP | S_IWOTH)) return "others may write in " + name;
#endif
    // Making a file in a folder takes both write and search permission.
    if (::access(name.c_str(), W_OK | X_OK) != 0) return "cannot write in " + name + ": " + std::strerror(errno);
    return std::nullopt;
}

void Platform::SetUp(const PlatformOptions& options) {
    Reset();
    Services& s = Current();
    s.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    if (!s.dataDir.empty()) {
        if (auto why = PrepareDataDir(s.dataDir)) {
            Console::Warn("platform: " + *why + "; the profile lasts for this session only");
            // An empty path sends the store into memory below and reaches the device as well.
            s.dataDir.clear();
        }
    }
    s.store = s.dataDir.empty() ? KeyValueStore::InMemory() : KeyValueStore::Open(s.dataDir / kStoreFile);
    s.device = std::make_unique<Device>(s.dataDir);
    s.config = std::make_unique<GameConfig>(
        GameConfig::Load(GameConfig::Locate(options.configPath, GameConfig::ProgramDir(), GameConfig::ConfigHome())));
    s.device->SetNetworkForcedOff(s.config->offline);
    // A server on this machine is reachable without any other network.
    s.device->SetLoopbackCounts(s.config->hasServer() && Http::IsLoopbackHost(Http::HostOf(s.config->playersUrl)));
#ifdef __EMSCRIPTEN__
    s.http = std::make_unique<FetchHttp>();
#else
    s.http = std::make_unique<CurlHttp>();
#endif
    s.http->SetTimeout(s.config->requestTimeout);
    s.links = std::make_unique<Links>(options.headless);
}

// References obtained from the accessors dangle after this.
void Platform::Reset() {
    Services& s = Current();
    // The client first: its workers may still be answering.
    s.http.reset();
    s.links.reset();
    s.config.reset();
    s.device.reset();
    s.store.reset();
    s.dataDir.clear();
}

KeyValueStore& Platform::store() {
    Services& s = Current();
    if (!s.store) s.store = KeyValueStore::InMemory();
    return *s.store;
}

Http& Platform::http() {
    Services& s = Current();
    if (!s.http) s.http = std::make_unique<NullHttp>();
    return *s.http;
}

Device& Platform::device() {
    Services& s = Current();
    if (!s.device) {
        s.device = std::make_unique<Device>(fs::path());
        s.device->SetNetworkForcedOff(true);
    }
    return *s.device;
}

GameConfig& Platform::config() {
    Services& s = Current();
    if (!s.config) s.config = std::make_unique<GameConfig>();
    return *s.config;
}

Links& Platform::links() {
    Services& s = Current();
    if (!s.links) s.links = std::make_unique<Links>(true);
    return *s.links;
}

const fs::path& Platform::dataDir() { return Current().dataDir; }

void Platform::Provide(std::unique_ptr<KeyValueStore> store) { Current().store = std::move(store); }
void Platform::Provide(std::unique_ptr<Http> http) { Current().http = std::move(http); }
// The network settings SetUp took from the configuration are not applied to the new device.
void Platform::Provide(std::unique_ptr<Device> device) { Current().device = std::move(device); }
// Services already built keep the settings they were given; only later reads of config() see the
// new values.
void Platform::Provide(GameConfig config) { Current().config = std::make_unique<GameConfig>(std::move(config)); }
void Platform::Provide(std::unique_ptr<Links> links) { Current().links = std::move(links); }

}  // namespace engine
