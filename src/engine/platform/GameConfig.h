// The build's configuration: where the server is and the keys the game sends it, the
// advert unit identifiers, the privacy page's host, the package identifier and the
// players' contact address. It comes
// from one JSON file; nothing of it is built into the program.
//
//     {
//       "playersUrl": "https://example.org/parse/classes/Player",
//       "statisticsUrl": "https://example.org/parse/classes/Statistics",
//       "statisticsId": "Xy12Ab34Cd",
//       "applicationId": "...", "restKey": "...",
//       "androidReleaseKey": "...", "iosReleaseKey": "...",
//       "androidTestKey": "...", "iosTestKey": "...",
//       "privacyHost": "example.org", "packageId": "org.example.floemark",
//       "contactEmail": "hello@example.org",
//       "offline": false,
//       "requestTimeoutSeconds": 3,
//       "testAdvert": "fail-load"
//     }
//
// The two server addresses are HTTPS (the server's certificate is always checked), or
// plain HTTP to this machine only (localhost, 127.0.0.0/8, ::1): an address that asks
// for plain HTTP anywhere else is left out, and the reason said, so the profile and the
// device's identifier never cross a network in the clear.
//
// requestTimeoutSeconds limits each exchange with the server, from the first byte sent
// to the last one of the answer (a number of seconds above 0, at most 300; 3 when left
// out): a server that takes the connection and never answers counts as failed then.
//
// testAdvert steers the built-in test advert service, for trying the game's failure
// paths: "" plays adverts, "fail-load" never has one ready, "fail-show" fails when one
// is started.
//
// Every key may be left out. The file is the one given with --config, else floemark.json
// next to the program, else $XDG_CONFIG_HOME/floemark/floemark.json (~/.config when
// unset). Without a usable file the game runs on the device profile alone: hasServer() is
// false. A file that is not a JSON object is not used at all; a value of the wrong type
// is left out; both are reported once, naming the key, never a value.
//
// applicationId and restKey are secrets: they are never printed or logged. Describe()
// shows the configuration with them masked.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Http.h"

namespace engine {

struct GameConfig {
    std::string playersUrl;     // the players' class, no trailing slash
    std::string statisticsUrl;  // the statistics class, no trailing slash
    std::string statisticsId;   // the one statistics object
    std::string applicationId;  // sent as X-Parse-Application-Id
    std::string restKey;        // sent as X-Parse-REST-API-Key
    std::string androidReleaseKey, iosReleaseKey, androidTestKey, iosTestKey;
    std::string privacyHost;
    std::string packageId;
    std::string contactEmail;  // where players write to help translate; shown in the about window
    bool offline = false;      // forces the network off
    std::chrono::milliseconds requestTimeout = Http::kDefaultTimeout;
    std::string testAdvert;  // "", "fail-load" or "fail-show"

    std::filesystem::path source;  // the file it came from; empty without one

    bool hasServer() const { return !playersUrl.empty() && !statisticsUrl.empty(); }
    // One line per value, secrets masked, for diagnostics.
    std::string Describe() const;

    // Reads `text`; nullopt when it is not one JSON object. `problems` gets the names of
    // the keys that were left out and why.
    static std::optional<GameConfig> Parse(std::string_view text, std::string* problems = nullptr);
    // Reads one file: a missing or unusable file gives the empty configuration.
    static GameConfig Load(const std::filesystem::path& file);
    // The file the game uses: `explicitFile` when given (used even when missing, so a
    // mistyped --config does not pick up another file), else the first that exists of
    // `programDir`/floemark.json and `configHome`/floemark/floemark.json.
    static std::filesystem::path Locate(const std::filesystem::path& explicitFile,
                                        const std::filesystem::path& programDir,
                                        const std::filesystem::path& configHome);
    // The folder of the running program and the user's configuration folder.
    static std::filesystem::path ProgramDir();
    static std::filesystem::path ConfigHome();

    static constexpr const char* kFileName = "floemark.json";
};

}  // namespace engine
