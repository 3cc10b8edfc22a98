// What the game knows of the device: its unique identifier, the application's version
// string and whether any network is reachable.
//
// The identifier is a random UUID (version 4) made at the first launch and kept in the
// file "device-id" of the data directory, so it survives restarts; it is how the server
// finds this device's profile. Without a data directory (tests, a read-only home) it
// lasts for the process only. The file is the owner's alone (0600), written through a
// temporary "device-id.tmp" and renamed into place; neither name is ever opened through a
// link (a link found there is moved aside or removed, its target left alone), and a file
// longer than a few kilobytes counts as unreadable.
//
// Reachability means some interface other than loopback is up and has an address. It can
// be forced off (offline play, tests), and loopback can be made to count, for a server on
// this very machine.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class Device {
public:
    // Reads or makes the identifier in `dataDir`; an empty path keeps it in memory.
    explicit Device(const std::filesystem::path& dataDir);

    const std::string& uniqueIdentifier() const { return id_; }
    // The identifier file was there but could not be read, and a new identifier was made:
    // the game may know the old one from elsewhere (the profile it stored).
    bool identifierReplaced() const { return replaced_; }
    // Takes back an identifier this device had before its file became unreadable (a UUID;
    // anything else is refused), written to the file as a new one would be. False when
    // refused.
    bool TakeBackIdentifier(const std::string& id);
    // FLOEMARK_VERSION_NUMBER as set in CMake, a whole number ("12").
    static std::string versionString();

    bool IsNetworkReachable() const;
    void SetNetworkForcedOff(bool off) { forcedOff_ = off; }
    bool networkForcedOff() const { return forcedOff_; }
    void SetLoopbackCounts(bool counts) { loopbackCounts_ = counts; }

    static std::string NewUuid();
    static bool IsUuid(std::string_view text);

    static constexpr const char* kIdFile = "device-id";

private:
    std::string id_;
    std::filesystem::path dataDir_;
    bool replaced_ = false;
    bool forcedOff_ = false;
    bool loopbackCounts_ = false;
};

}  // namespace engine
