/*
 * Runs a script against a headless game: each line is split into words, the first picks a command
 * from a table and the rest go to its handler. The constructor fills the table with the frame,
 * wait and state commands, then lets the other command groups add theirs along with conditions and
 * state writers on the host. Game time passes through Frames, which paces the host by the network
 * mode. An error text from a handler travels back through Execute to Run, which prints it with the
 * line number and stops the script.
 */
#include "app/sim/SimDriver.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/sim/BotCommands.h"
#include "app/sim/InputCommands.h"
#include "app/sim/RenderCommands.h"
#include "app/sim/ScreenCommands.h"
#include "app/sim/StartupCommands.h"
#include "app/sim/TutorialCommands.h"
#include "app/sim/WindowCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace floemark {

std::optional<long> ParseWhole(const std::string& word) {
    // The end pointer has to reach the end of the word, so "12x" is refused although 12 parses.
    // from_chars takes no leading space or plus sign and reports a number too large for long as an
    // error.
    long v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return v;
}

std::optional<double> ParseDecimal(const std::string& word) {
    double v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size() || word.empty()) return std::nullopt;
    return v;
}

namespace {
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}
}  // namespace

// The handlers capture `this`, and other groups keep references to the driver or its scene, so a
// driver must not be copied or moved once built, and the host must outlive it. The host's scene
// has to be built already, since the window conditions are made from the windows found in it now.
SimDriver::SimDriver(GameHost& host) : host_(host) {
    AddCommand("frames", "frames N", "run N frames of 1/60 s",
               [this](const std::vector<std::string>& a, std::ostream&) -> std::optional<std::string> {
                   auto n = a.size() == 1 ? ParseWhole(a[0]) : std::nullopt;
                   // A wrong count of arguments and an unreadable number both end up as an empty
                   // `n`, so one message serves both. Zero is accepted and runs nothing.
                   if (!n || *n < 0) return "frames needs one whole number of frames, 0 or more";
                   Frames(*n);
                   return std::nullopt;
               });
    AddCommand("seconds", "seconds S", "run frames for S seconds of game time",
               [this](const std::vector<std::string>& a, std::ostream&) -> std::optional<std::string> {
                   auto s = a.size() == 1 ? ParseDecimal(a[0]) : std::nullopt;
                   if (!s || *s < 0 || *s > 1e6) return "seconds needs one number of seconds, 0 or more";
                   // Rounded to the nearest frame: 0.5 s gives 30 frames, 0.01 s gives 0.6 and so
                   // 1 frame, and 0.008 s gives 0.48 and so none.
                   Frames(static_cast<long>(std::llround(*s * 60.0)));
                   return std::nullopt;
               });
    AddCommand("wait", "wait NAME [MAX-SECONDS]", "run frames until a named condition holds (default limit 60 s)",
               [this](const std::vector<std::string>& a, std::ostream&) -> std::optional<std::string> {
                   if (a.empty() || a.size() > 2) return "wait needs a condition name and an optional limit in seconds";
                   // The iterator is used again after frames have run, so nothing that happens in
                   // a frame may erase this condition from the host.
                   auto it = host_.conditions.find(a[0]);
                   if (it == host_.conditions.end()) {
                       std::string known;
                       for (auto& [name, _] : host_.conditions) known += (known.empty() ? "" : ", ") + name;
                       return "unknown condition '" + a[0] + "'" + (known.empty() ? "" : " (known: " + known + ")");
                   }
                   double limit = 60;
                   if (a.size() == 2) {
                       auto l = ParseDecimal(a[1]);
                       if (!l || *l < 0) return "the limit of wait must be a number of seconds";
                       limit = *l;
                   }
                   long frames = static_cast<long>(std::llround(limit * 60.0));
                   // The condition is tested once more than frames are run, so it is seen before
                   // the first frame and after the last. A limit of 1 s means 61 tests around 60
                   // frames; a limit of 0 tests once and runs none.
                   for (long i = 0; i <= frames; ++i) {
                       if (it->second()) return std::nullopt;
                       if (i < frames) Frames(1);
                   }
                   return "condition '" + a[0] + "' did not hold within " + a[a.size() == 2 ? 1 : 0] +
                          (a.size() == 2 ? " seconds" : " (60 seconds)");
               });
    AddCommand("state", "state", "print one JSON line with the game's state",
               [this](const std::vector<std::string>& a, std::ostream& out) -> std::optional<std::string> {
                   if (!a.empty()) return "state takes no arguments";
                   out << host_.State().dump() << "\n";
                   // Flushed at once so that a program reading the output through a pipe gets the
                   // line while the script is still running.
                   out.flush();
                   return std::nullopt;
               });
    AddInputCommands(*this);
    AddRenderCommands(*this);
    AddWindowCommands(*this);
    AddScreenCommands(*this);
    AddTutorialCommands(*this);
    AddStartupCommands(*this);
    AddBotCommands(*this);
}

void SimDriver::AddCommand(const std::string& name, const std::string& usage, const std::string& help, Handler h) {
    // Adding a name a second time replaces the earlier command. The map keeps the names sorted,
    // which is also the order of the help text.
    commands_[name] = Command{usage, help, std::move(h)};
}

std::optional<SimDriver::Network> SimDriver::ParseNetwork(const std::string& word) {
    if (word == "wait") return Network::Wait;
    if (word == "realtime") return Network::Realtime;
    return std::nullopt;
}

void SimDriver::Frames(long count) {
    using Clock = std::chrono::steady_clock;
    // The clock counts in whole ticks, so the frame's length in seconds is converted once, here,
    // for the additions and comparisons below.
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(engine::Engine::kHeadlessFrame));
    for (long i = 0; i < count; ++i) {
        if (network_ == Network::Wait) {
            // Frames here take far less than their 1/60 s: the server's answers are let in
            // before each one, so the game waits for them as many frames as it would in
            // real time, not as many as a fast machine can run meanwhile.
            engine::Platform::http().WaitIdle();
            host_.Frame(engine::Engine::kHeadlessFrame);
            continue;
        }
        // A machine that falls behind does not make up for it with a burst of frames.
        const auto now = Clock::now();
        // The due time is kept between calls, so a `wait` that runs single frames is paced like
        // one long run. Being less than a frame late is made up by a shorter sleep; being later
        // than that starts the schedule afresh from now. The first frame takes this path too,
        // because the due time begins at the clock's epoch.
        if (nextFrame_ + frame < now) nextFrame_ = now;
        host_.Frame(engine::Engine::kHeadlessFrame);
        nextFrame_ += frame;
        std::this_thread::sleep_until(nextFrame_);
    }
}

std::optional<std::string> SimDriver::Execute(const std::string& line, std::ostream& out) {
    auto words = Words(line);
    // Words never yields an empty word, so looking at the first character is valid. A '#' marks a
    // comment only at the start of the first word; further along the line it is passed on as an
    // argument.
    if (words.empty() || words[0][0] == '#') return std::nullopt;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) return "unknown command '" + words[0] + "' (see --help)";
    words.erase(words.begin());
    return it->second.handler(words, out);
}

int SimDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    // Blank and comment lines are counted too, so the number in an error matches the line in the
    // script file. What earlier lines did to the game stays done when a later one fails.
    for (int number = 1; std::getline(script, line); ++number) {
        if (auto e = Execute(line, out)) {
            err << "floemark-sim: line " << number << ": " << *e << "\n";
            return 1;
        }
    }
    return 0;
}

std::string SimDriver::CommandHelp() const {
    std::ostringstream s;
    for (const auto& [name, c] : commands_) {
        // The help texts line up in column 30: two spaces, then the usage padded to 28. "frames N"
        // has 8 characters and gets 20 spaces; a usage of 28 or more would leave no gap.
        s << "  " << c.usage;
        // A usage too long for the column puts its words on the next line.
        if (c.usage.size() >= 28) s << "\n" << std::string(30, ' ');
        else s << std::string(28 - c.usage.size(), ' ');
        s << c.help << "\n";
    }
    return s.str();
}

}  // namespace floemark
