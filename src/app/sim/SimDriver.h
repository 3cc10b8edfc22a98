// floemark-sim's script runner: one command per line, run against a headless game host.
// Subsystems add commands of their own with AddCommand.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/host/GameHost.h"

namespace floemark {

class SimDriver {
public:
    // A command's handler gets the words after the command's name and returns an error
    // text, or nothing on success.
    using Handler = std::function<std::optional<std::string>(const std::vector<std::string>& args, std::ostream& out)>;

    explicit SimDriver(GameHost& host);

    void AddCommand(const std::string& name, const std::string& usage, const std::string& help, Handler h);

    // Runs a whole script. Returns 0, or 1 after printing "line N: reason" to `err`.
    int Run(std::istream& script, std::ostream& out, std::ostream& err);
    // Runs one line; returns the error text of a failed command.
    std::optional<std::string> Execute(const std::string& line, std::ostream& out);

    // How frames meet the server's answers. Wait (the default): before each frame every
    // request in flight has its answer, so a slow server costs wall time, never frames,
    // and runs repeat exactly. Realtime: as in the window, frames go on at 60 a second of
    // wall time while requests are out, and an answer comes in whichever frame it is
    // ready for, so the game's own waits for the server (the start's three seconds) run
    // out as they would on a phone.
    enum class Network { Wait, Realtime };
    void SetNetwork(Network mode) { network_ = mode; }
    Network network() const { return network_; }
    // "wait" or "realtime"; nothing for another word.
    static std::optional<Network> ParseNetwork(const std::string& word);

    // Runs frames of 1/60 s of game time, as the network mode says.
    void Frames(long count);
    GameHost& host() { return host_; }

    // The command list for --help.
    std::string CommandHelp() const;

private:
    struct Command {
        std::string usage;
        std::string help;
        Handler handler;
    };
    GameHost& host_;
    std::map<std::string, Command> commands_;
    Network network_ = Network::Wait;
    std::chrono::steady_clock::time_point nextFrame_{};
};

// Parses a whole number or a decimal number, all of the word; nothing on a bad word.
std::optional<long> ParseWhole(const std::string& word);
std::optional<double> ParseDecimal(const std::string& word);

}  // namespace floemark
