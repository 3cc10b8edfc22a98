// The loading doors: an upper and a lower half that cover the screen while the scene
// loads. Once the player data is ready they crack open with a burst of steam, the steam
// fades, and the halves slide apart out of view; before the scene is reloaded after a
// run they slide shut again. Positions are relative to the doors' parent, in interface
// units.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace floemark {

class LoadingScreen : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    static inline LoadingScreen* Instance = nullptr;
    ObjectRef Top;     // at (0, 0) when closed
    ObjectRef Bottom;  // at (0, 0) when closed
    bool isOpen = false;
    engine::Template Effect;           // one steam puff: an image with a 2D physics body
    std::vector<ObjectRef> smokelist;  // the puffs of the running opening
    ObjectRef topPos;                  // where the upper half rests when open: 240 high or more
    ObjectRef bottomPos;               // where the lower half rests when open

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    // Opens the doors; callers wait until isOpen. A closing still running stops.
    void Open();
    // Shuts the doors; callers wait until isOpen is false. An opening still running stops
    // and its steam goes.
    void Close();

    engine::Routine OpenScreen();
    engine::Routine CloseScreen();

    // How many puffs one opening makes, and how high the upper half must get.
    static constexpr int kPuffs = 100;
    static constexpr float kOpenHeight = 240;

private:
    void StopDoors();
    engine::RoutineHandle doors_;
};

}  // namespace floemark
