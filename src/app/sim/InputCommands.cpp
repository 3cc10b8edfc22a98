/*
 * Registers the commands that turn a script's words into touches, steering fingers, keys and text
 * on the host's scripted input. Each handler checks its words first, then that scripted input
 * exists, and only then acts, so a refused command leaves the input untouched. An empty result
 * means success; a string is the reason for the refusal.
 */
#include "app/sim/InputCommands.h"

#include <cmath>

#include "app/sim/SimDriver.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

namespace floemark {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

// Matches the exact lower-case words; anything else gives nothing, which the callers report as a
// usage error.
std::optional<engine::ScriptedInput::Zone> ZoneNamed(const std::string& word) {
    if (word == "left") return engine::ScriptedInput::Zone::Left;
    if (word == "right") return engine::ScriptedInput::Zone::Right;
    return std::nullopt;
}

}  // namespace

void AddInputCommands(SimDriver& driver) {
    GameHost& host = driver.host();
    // Asks the host at each command instead of keeping a pointer from registration, and may return
    // null. The handlers copy this lambda, since the local one ends with this function, but the
    // host it refers to must outlive them.
    auto input = [&host]() { return host.scriptedInput(); };

    driver.AddCommand(
        "touch", "touch ID X Y PHASE",
        "a finger at screen pixels X Y (from the bottom-left), PHASE began|moved|stationary|ended",
        [input](const Args& a, std::ostream&) -> Result {
            if (a.size() != 4) return "touch needs a finger id, x, y and a phase";
            auto id = ParseWhole(a[0]);
            // The id is tested for presence before it is read. TapControl uses finger 50 on the
            // same input, so a script that holds that id shares it with taps.
            if (!id || *id < 0 || *id > 1000) return "the finger id of touch must be a whole number from 0 to 1000";
            auto x = ParseDecimal(a[1]);
            auto y = ParseDecimal(a[2]);
            // The size is read at each call, so the limits follow the current screen.
            const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
            // Both edges are allowed: on a screen 360 wide, x may be 0 or 360, but not 361.
            if (!x || !y || *x < 0 || *y < 0 || *x > w || *y > h)
                return "touch needs x from 0 to " + std::to_string(w) + " and y from 0 to " + std::to_string(h) +
                       " (screen pixels)";
            auto phase = engine::ScriptedInput::PhaseNamed(a[3]);
            if (!phase) return "unknown touch phase '" + a[3] + "' (began, moved, stationary, ended, canceled)";
            if (!input()) return "this run has no scripted input";
            input()->SetTouch(static_cast<int>(*id), {static_cast<float>(*x), static_cast<float>(*y)}, *phase);
            return std::nullopt;
        });

    driver.AddCommand("steer", "steer left|right Y",
                      "hold a finger in the left or right steering zone at world height Y (-2.7 to 2.7)",
                      [input](const Args& a, std::ostream&) -> Result {
                          // The count is checked before a[0] is read; a wrong count and an unknown
                          // side end in the same message.
                          auto zone = a.size() == 2 ? ZoneNamed(a[0]) : std::nullopt;
                          if (!zone) return "steer needs left or right and a world height";
                          auto y = ParseDecimal(a[1]);
                          // The limit comes from the constant, but the help and the error spell
                          // out 2.7, so a change to one needs the other.
                          const float half = engine::ScriptedInput::kWorldHalfHeight;
                          if (!y || std::fabs(*y) > half)
                              return "the height of steer must be a number from -2.7 to 2.7";
                          if (!input()) return "this run has no scripted input";
                          input()->Steer(*zone, static_cast<float>(*y));
                          return std::nullopt;
                      });

    driver.AddCommand("release", "release left|right", "lift the finger held by steer",
                      [input](const Args& a, std::ostream&) -> Result {
                          auto zone = a.size() == 1 ? ZoneNamed(a[0]) : std::nullopt;
                          if (!zone) return "release needs left or right";
                          if (!input()) return "this run has no scripted input";
                          // Releasing a side with no finger down is an error, not a silent
                          // success, so a script notices a missing steer.
                          if (!input()->Release(*zone)) return "no finger is held on the " + a[0];
                          return std::nullopt;
                      });

    driver.AddCommand(
        "key", "key NAME", "press a key for one frame: escape, back, enter, backspace, space, w, s, up, down, f11",
        [input](const Args& a, std::ostream&) -> Result {
            if (a.size() != 1) return "key needs one key name";
            auto key = engine::ScriptedInput::KeyNamed(a[0]);
            if (!key) return "unknown key '" + a[0] + "' (escape, back, enter, backspace, space, w, s, up, down, f11)";
            if (!input()) return "this run has no scripted input";
            input()->PressKey(*key);
            return std::nullopt;
        });

    driver.AddCommand("type", "type TEXT", "type the rest of the line (words joined by single blanks)",
                      [input](const Args& a, std::ostream&) -> Result {
                          if (a.empty()) return "type needs some text";
                          std::string text;
                          // The blank goes in only once there is text, so none leads: the words
                          // "ab" and "cd" become "ab cd". Wider gaps in the original line are not
                          // kept.
                          for (const auto& w : a) text += (text.empty() ? "" : " ") + w;
                          if (!input()) return "this run has no scripted input";
                          input()->Type(text);
                          return std::nullopt;
                      });
}

}  // namespace floemark
