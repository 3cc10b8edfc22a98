// The rig's steering as a player's fingers give it, for floemark-sim's `pilot` command and
// the autopilot: one call a frame sets both steering fingers from what is on the screen.
//
//   targets      each ship flies to the nearest first-run target on its side
//   ice-targets  the ice slides into the first-run ice targets
//   dodge        the ice keeps out of the way of the rocks coming up
//   fuel         the ice goes for the fuel pickups
//   play         a mission's flying: out of the rocks' way, onto the gems the mission
//                still wants, onto fuel as the tank empties and onto ice when the block
//                is worn
//   crash        into the rocks (an endless run the autopilot wants to end)
#pragma once

#include <optional>
#include <string>

namespace engine {
class Scene;
}

namespace floemark {

class SimDriver;

class RigPilot {
public:
    enum class Mode { Targets, IceTargets, Dodge, Fuel, Play, Crash };
    static std::optional<Mode> ModeNamed(const std::string& word);
    // The names of every mode, for help texts.
    static const char* ModeNames() { return "targets, ice-targets, dodge, fuel, play, crash"; }

    // Where the two steering fingers go this frame: the world heights of the left and the
    // right ship's fingers.
    struct Aim {
        float left;
        float right;
    };
    // The fingers' heights for `mode` now; nothing when there is no rig to steer.
    static std::optional<Aim> AimNow(engine::Scene& scene, Mode mode);

    RigPilot(SimDriver& driver, Mode mode) : driver_(driver), mode_(mode) {}
    void SetMode(Mode mode) { mode_ = mode; }

    // One frame's fingers; false when there is no rig to steer.
    bool Steer();
    // Lifts both fingers and lets the frame in which they show as ended pass, so that a
    // tap right after is the first touch of its frame.
    void Release();

private:
    SimDriver& driver_;
    Mode mode_;
};

}  // namespace floemark
