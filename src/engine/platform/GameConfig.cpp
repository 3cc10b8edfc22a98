/*
 * Finds, reads and prints the game's configuration, a JSON object of strings plus an offline
 * switch and a request time limit. Locate picks the file, Load reads it and Parse turns the text
 * into a GameConfig, collecting complaints in one line that Load prints as a warning. A bad field
 * costs only itself and keeps its default; a file that is unreadable or not an object gives a
 * default configuration. The kStrings table drives Parse and Describe alike, so a new string
 * setting needs a member and a row there.
 */
#include "GameConfig.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Ties a JSON key to the member it fills. `secret` makes Describe print only the length; `url`
// makes Parse trim and check the value.
struct StringField {
    const char* key;
    std::string GameConfig::*field;
    bool secret;
    bool url;
};

constexpr StringField kStrings[] = {
    {"playersUrl", &GameConfig::playersUrl, false, true},
    {"statisticsUrl", &GameConfig::statisticsUrl, false, true},
    {"statisticsId", &GameConfig::statisticsId, false, false},
    {"applicationId", &GameConfig::applicationId, true, false},
    {"restKey", &GameConfig::restKey, true, false},
    {"androidReleaseKey", &GameConfig::androidReleaseKey, false, false},
    {"iosReleaseKey", &GameConfig::iosReleaseKey, false, false},
    {"androidTestKey", &GameConfig::androidTestKey, false, false},
    {"iosTestKey", &GameConfig::iosTestKey, false, false},
    {"privacyHost", &GameConfig::privacyHost, false, false},
    {"packageId", &GameConfig::packageId, false, false},
    {"contactEmail", &GameConfig::contactEmail, false, false},
    {"testAdvert", &GameConfig::testAdvert, false, false},
};

constexpr const char* kOffline = "offline";
constexpr const char* kRequestTimeout = "requestTimeoutSeconds";
// The message in Parse spells this limit out as 300, so the two must change together.
constexpr double kLongestRequestSeconds = 300;

// Adds one complaint, parted from the one before by "; ". A null `problems` means the caller does
// not want them.
void Note(std::string* problems, const std::string& line) {
    if (!problems) return;
    if (!problems->empty()) problems->append("; ");
    problems->append(line);
}

}  // namespace

std::optional<GameConfig> GameConfig::Parse(std::string_view text, std::string* problems) {
    // With exceptions turned off, broken text gives a discarded value, which is not an object
    // either, so one test covers both cases.
    auto json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    GameConfig c;
    for (const StringField& f : kStrings) {
        auto it = json.find(f.key);
        // A null counts as a key left out: the default stays and nothing is noted.
        if (it == json.end() || it->is_null()) continue;
        if (!it->is_string()) {
            Note(problems, std::string(f.key) + " is not a string");
            continue;
        }
        std::string value = it->get<std::string>();
        if (f.url) {
            while (!value.empty() && value.back() == '/') value.pop_back();
            // The profile and the device's identifier never cross a network in the clear.
            if (auto why = Http::RefusedUrl(value); why && !value.empty()) {
                Note(problems, std::string(f.key) + " is not used: " + *why);
                continue;
            }
        }
        c.*f.field = std::move(value);
    }
    if (auto it = json.find(kOffline); it != json.end() && !it->is_null()) {
        if (it->is_boolean()) c.offline = it->get<bool>();
        else Note(problems, std::string(kOffline) + " is not true or false");
    }
    if (auto it = json.find(kRequestTimeout); it != json.end() && !it->is_null()) {
        // Anything but a number becomes 0 and so fails the range test below. Accepted values are
        // rounded to milliseconds, 2.5 giving 2500, and a tiny one such as 0.0001 is raised from 0
        // to 1.
        double seconds = it->is_number() ? it->get<double>() : 0;
        if (seconds > 0 && seconds <= kLongestRequestSeconds)
            c.requestTimeout = std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
        else Note(problems, std::string(kRequestTimeout) + " is not a number of seconds above 0 and at most 300");
    }
    // Unknown keys are reported but do no harm to the rest, so a misspelt setting shows up in the
    // warning.
    for (const auto& [key, value] : json.items()) {
        bool known = key == kOffline || key == kRequestTimeout;
        for (const StringField& f : kStrings) known = known || key == f.key;
        if (!known) Note(problems, "unknown key " + key);
    }
    return c;
}

GameConfig GameConfig::Load(const fs::path& file) {
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        // An empty path means no file was found or asked for, which is no reason to warn.
        if (!file.empty()) Console::Warn("config: no file " + file.string() + "; playing without a server");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit without the end-of-file bit, so it is caught here, where the
    // text would merely look empty.
    if (!in.good() && !in.eof()) {
        Console::Warn("config: cannot read " + file.string() + "; playing without a server");
        return {};
    }
    std::string problems;
    auto parsed = Parse(text, &problems);
    if (!parsed) {
        // The text itself stays off the console: it holds the keys.
        Console::Warn("config: " + file.string() + " is not a JSON object; playing without a server");
        return {};
    }
    if (!problems.empty()) Console::Warn("config: " + file.string() + ": " + problems);
    // Set only for a file that was really used; Describe takes an empty source to mean no
    // configuration.
    parsed->source = file;
    return *parsed;
}

fs::path GameConfig::Locate(const fs::path& explicitFile, const fs::path& programDir, const fs::path& configHome) {
    // Returned without a look at the disk, so a wrong path gets Load's warning instead of quietly
    // giving way to another file.
    if (!explicitFile.empty()) return explicitFile;
    std::error_code ec;
    // The program's folder wins over the user's. An unknown folder gives an empty candidate, which
    // is skipped; joining it to the file name would search the current directory.
    for (const fs::path& candidate : {programDir.empty() ? fs::path() : programDir / kFileName,
                                      configHome.empty() ? fs::path() : configHome / "floemark" / kFileName}) {
        if (!candidate.empty() && fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

fs::path GameConfig::ProgramDir() {
    std::error_code ec;
    // On Linux this link names the running executable. If it cannot be read, the result is empty
    // and Locate passes over this place.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

fs::path GameConfig::ConfigHome() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only absolute paths are taken; a relative one falls through to HOME, where /home/u gives
    // /home/u/.config.
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".config";
    return {};
}

std::string GameConfig::Describe() const {
    std::string out = "configuration: " + (source.empty() ? std::string("none (no server)") : source.string()) + "\n";
    for (const StringField& f : kStrings) {
        const std::string& v = this->*f.field;
        out += "  ";
        out += f.key;
        out += ": ";
        if (v.empty()) out += "(not set)";
        else if (f.secret) out += "(set, " + std::to_string(v.size()) + " characters)";
        else out += v;
        out += "\n";
    }
    out += std::string("  ") + kOffline + ": " + (offline ? "true" : "false") + "\n";
    char seconds[32];
    // %g drops needless zeros: 2500 ms prints as 2.5 and 30000 ms as 30.
    std::snprintf(seconds, sizeof seconds, "%g", static_cast<double>(requestTimeout.count()) / 1000.0);
    out += std::string("  ") + kRequestTimeout + ": " + seconds + "\n";
    out += std::string("  server: ") + (hasServer() ? "yes" : "no") + "\n";
    return out;
}

}  // namespace engine
