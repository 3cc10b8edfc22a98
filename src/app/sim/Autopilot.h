// The autopilot: plays the game as a player would, from wherever it stands, through
// floemark-sim's own taps, touches and steering. It plays the first run (language,
// policy, name, lesson, the asteroid and fuel runs), confirms hints, watches the adverts
// the menu offers, buys the ships its level and coins allow and selects them, buys
// boosters before missions and fires them in flight, flies missions (out of the rocks'
// way, onto the gems, fuel and ice it wants), claims rewards and opens gifts, continues
// failed runs it can afford, and flies an endless run every fourth run once they are
// open.
//
// Every wait has a limit: a screen that does not change, or a flight whose distance does
// not move, for longer than its limit ends the run with the reason in the report.
#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace floemark {

class SimDriver;

struct AutopilotReport {
    int missions = 0;  // runs started from the menu, endless ones included
    int won = 0;       // missions that docked
    int endless = 0;
    int continues = 0;
    int boostersBought = 0;  // packs
    int boostersFired = 0;
    int shipsBought = 0;
    int adverts = 0;  // watched to the end and claimed
    // Why runs ended short, by the end-of-run window's reasons (a run may have several).
    int failedGems = 0, failedIce = 0, failedFuel = 0;
    int level = 0;
    int coins = 0;
    long frames = 0;
    double seconds = 0;  // wall time
    std::string stuck;   // empty, or the screen it could not leave ("window:X", "flight", ...)
    std::string why;     // what it last tried there

    // One JSON line: missions, won, endless, continues, boosters bought and fired, ships
    // bought, adverts, the failures by reason, level, coins, frames, seconds, and "stuck" and "why"
    // when stuck.
    nlohmann::ordered_json Json() const;
};

class Autopilot {
public:
    struct Options {
        int missions = 10;
        std::string nickname = "Autopilot";
        // Game seconds after which an endless run is steered into the rocks to end it.
        double endlessSeconds = 60;
        // Where each new screen is named as the autopilot reaches it, if anywhere.
        std::ostream* trace = nullptr;
    };

    Autopilot(SimDriver& driver, Options options);

    // Plays until `missions` runs have been started and the last one is over (the menu is
    // back), or until stuck.
    AutopilotReport Run();

private:
    class Play;
    SimDriver& driver_;
    Options options_;
};

}  // namespace floemark
