// floemark-sim: the game's scene, headless, one frame per 1/60 s, as fast as the machine
// allows, driven by a script read from a file or standard input.
#include <fstream>
#include <iostream>
#include <string>

#include "app/host/GameHost.h"
#include "app/sim/DemoScene.h"
#include "app/sim/ScreenCommands.h"
#include "app/sim/SimDriver.h"
#include "engine/platform/Platform.h"

namespace {

// main prints the driver's command list straight after this text, which is why it ends with the
// `commands:` heading.
const char* kUsage =
    "usage: floemark-sim [options] [SCRIPT]\n"
    "\n"
    "Runs Floemark headless and reads one command per line from SCRIPT (or standard\n"
    "input). A failed command stops the run with exit status 1 and one line naming the\n"
    "script line and the reason; a bad option exits with status 2.\n"
    "\n"
    "With --bot the autopilot plays from wherever the game stands (after SCRIPT's\n"
    "commands when a SCRIPT is given; standard input is read only when SCRIPT is -) and\n"
    "prints one JSON line: missions, won, endless, continues, boostersBought,\n"
    "boostersFired, shipsBought, adverts, failed (by reason), level, coins, frames,\n"
    "seconds (wall time). A stuck autopilot adds \"stuck\" (the screen, e.g.\n"
    "\"window:WindowReward\") and \"why\" and exits with status 1.\n"
    "\n"
    "options:\n"
    "  --data-dir DIR     keep the device's store in DIR (default $XDG_DATA_HOME/floemark,\n"
    "                     else ~/.local/share/floemark)\n"
    "  --config FILE      read the game's configuration from FILE\n"
    "  --seed N           seed the shared random generator (repeatable runs)\n"
    "  --screen WxH       screen size in pixels (default 540x960)\n"
    "  --safe-area T,R,B,L  the screen's safe area: pixels in from the top, right, bottom and\n"
    "                     left edges kept clear of controls and words (a notch, a home bar)\n"
    "  --profile FILE     store FILE's record text as the device's profile before the first frame\n"
    "  --bot              let the autopilot play (after SCRIPT, if given)\n"
    "  --missions N       runs the autopilot starts (default 10)\n"
    "  --bot-trace        name every screen the autopilot reaches on standard error\n"
    "  --frames N         run N frames before reading the script\n"
    "  --frame-stats FILE write every frame's work time and present-to-present interval\n"
    "                     (milliseconds, one CSV line a frame) to FILE at exit\n"
    "  --draw             draw every frame (in software) as the window does, not only for\n"
    "                     screenshots: frame-time figures with the drawing in them\n"
    "  --network MODE     wait (default): every answer from the server is in before the next\n"
    "                     frame, so runs repeat exactly; realtime: frames go on at 60 a second\n"
    "                     of wall time while requests are out, as in the window\n"
    "  --demo             run the drawing demo instead of the game\n"
    "  --version          print the game's version\n"
    "  --help             show this text\n"
    "\n"
    "commands:\n";

// Gives back the exit status, so the option loop can leave main in one statement, before a host
// exists or the store is touched.
int BadOption(const std::string& why) {
    std::cerr << "floemark-sim: " << why << " (see --help)\n";
    return 2;
}

}  // namespace

// The order of the steps matters: the options are read in full, the data folder is prepared, the
// host is built from the options, the profile is stored, the first frames run, and only then come
// the script and the autopilot.
int main(int argc, char** argv) {
    floemark::HostOptions options;
    options.headless = true;
    std::string scriptPath;
    long preFrames = 0;
    long missions = 10;
    bool botTrace = false;
    bool drawEachFrame = false;
    // Only noted in the loop, because the command list needs a driver, which is built later. A bad
    // option after --help therefore still ends with status 2, while --version prints and leaves as
    // soon as it is reached.
    bool help = false;
    floemark::SimDriver::Network network = floemark::SimDriver::Network::Wait;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it again as an option. The word is taken whatever it looks like: `--config --bot`
        // sets configPath to "--bot" and leaves the autopilot off. With no argument left it
        // returns false and does not touch `out`.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--version") {
            std::cout << "floemark " FLOEMARK_RELEASE "\n";
            return 0;
        } else if (a == "--bot") options.bot = true;
        else if (a == "--bot-trace") botTrace = true;
        else if (a == "--demo") options.buildScene = floemark::BuildDemoScene;
        else if (a == "--draw") drawEachFrame = true;
        else if (a == "--data-dir") {
            if (!value(options.dataDir)) return BadOption("--data-dir needs a folder");
        } else if (a == "--config") {
            if (!value(options.configPath)) return BadOption("--config needs a file");
        } else if (a == "--profile") {
            if (!value(options.profilePath)) return BadOption("--profile needs a file");
        } else if (a == "--frame-stats") {
            if (!value(options.frameStatsPath)) return BadOption("--frame-stats needs a file");
        } else if (a == "--seed") {
            // A missing value and a word that is no number both end as nullopt and share one
            // message.
            auto n = value(v) ? floemark::ParseWhole(v) : std::nullopt;
            if (!n) return BadOption("--seed needs a whole number");
            options.hasSeed = true;
            // A negative number is accepted and wraps round: -1 becomes 18446744073709551615, the
            // same on every run.
            options.seed = static_cast<uint64_t>(*n);
        } else if (a == "--frames") {
            auto n = value(v) ? floemark::ParseWhole(v) : std::nullopt;
            if (!n || *n < 0) return BadOption("--frames needs a whole number, 0 or more");
            preFrames = *n;
        } else if (a == "--missions") {
            auto n = value(v) ? floemark::ParseWhole(v) : std::nullopt;
            if (!n || *n < 1 || *n > 100000) return BadOption("--missions needs a whole number from 1 to 100000");
            missions = *n;
        } else if (a == "--network") {
            auto mode = value(v) ? floemark::SimDriver::ParseNetwork(v) : std::nullopt;
            if (!mode) return BadOption("--network needs wait or realtime");
            network = *mode;
        } else if (a == "--safe-area") {
            if (!value(v) || !options.SetSafeArea(v))
                return BadOption("--safe-area needs TOP,RIGHT,BOTTOM,LEFT in whole pixels, each from 0 to 2000");
        } else if (a == "--screen") {
            if (!value(v)) return BadOption("--screen needs WIDTHxHEIGHT");
            if (!options.SetScreenSize(v)) return BadOption("--screen needs WIDTHxHEIGHT, each from 64 to 8192");
        } else if (a.size() > 1 && a[0] == '-') return BadOption("unknown option '" + a + "'");
        else if (scriptPath.empty()) scriptPath = a;
        else return BadOption("only one script file may be given");
    }

    // Help skips this step, so a data folder that cannot be used does not keep the text from being
    // shown.
    if (!help) {
        if (auto why = engine::Platform::PrepareDataDir(options.DataDir())) {
            std::cerr << "floemark-sim: cannot keep the device's store: " << *why << "\n";
            return 2;
        }
    }
    // Help still builds a host, since SimDriver needs one to exist, but asks it for no scene.
    options.loadScene = !help;
    floemark::GameHost host(options);
    // The host may have no renderer; --draw then has no effect.
    if (drawEachFrame && host.renderer()) host.renderer()->SetDrawEachFrame(true);
    floemark::SimDriver driver(host);
    driver.SetNetwork(network);
    if (help) {
        std::cout << kUsage << driver.CommandHelp();
        return 0;
    }
    // The record has to be in the store before driver.Frames runs the first frame, so this stays
    // ahead of the --frames run. A file that cannot be used ends the program instead of playing on
    // with the profile already in the store.
    if (!options.profilePath.empty())
        if (auto why = floemark::RestoreProfile(options.profilePath)) {
            std::cerr << "floemark-sim: " << *why << "\n";
            return 2;
        }
    driver.Frames(preFrames);
    // The autopilot is started by the same kind of line a script holds: `--missions 3 --bot-trace`
    // gives "bot 3 trace", and the defaults give "bot 10". The line is used only when --bot is
    // set, so the other two options do nothing alone.
    const std::string bot = "bot " + std::to_string(missions) + (botTrace ? " trace" : "");
    if (scriptPath.empty() && options.bot) {
        // Execute hands the reason back without a script line number, so it is printed here; Run
        // writes its own message to the error stream it is given.
        if (auto why = driver.Execute(bot, std::cout)) {
            std::cerr << "floemark-sim: " << *why << "\n";
            return 1;
        }
        return 0;
    }
    int status = 0;
    // A lone "-" gets here as a script name because the option loop takes only longer words for
    // options. It lets --bot be combined with commands from standard input.
    if (scriptPath.empty() || scriptPath == "-") {
        status = driver.Run(std::cin, std::cout, std::cerr);
    } else {
        // The script is opened only now, so a profile has already been stored and the --frames run
        // is over when a missing file ends the program.
        std::ifstream file(scriptPath);
        if (!file) {
            std::cerr << "floemark-sim: cannot read the script '" << scriptPath << "'\n";
            return 2;
        }
        status = driver.Run(file, std::cout, std::cerr);
    }
    // A failed script ends the run before the autopilot starts. After a good one the autopilot
    // goes on in the same host, from wherever the script left the game.
    if (status != 0 || !options.bot) return status;
    if (auto why = driver.Execute(bot, std::cout)) {
        std::cerr << "floemark-sim: " << *why << "\n";
        return 1;
    }
    return 0;
}
