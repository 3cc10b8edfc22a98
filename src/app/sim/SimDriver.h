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

    // Runs frames of 1/60 s; the answers of the requests in flight come in before each.
    void Frames(long count);
    // How long one exchange with the server may take before it counts as failed.
    static constexpr std::chrono::seconds kRequestLimit{30};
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
};

// Parses a whole number or a decimal number, all of the word; nothing on a bad word.
std::optional<long> ParseWhole(const std::string& word);
std::optional<double> ParseDecimal(const std::string& word);

}  // namespace floemark
