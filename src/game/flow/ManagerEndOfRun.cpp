// The end of a run.
#include "game/flow/Manager.h"
#include "game/profile/Global.h"

namespace floemark {

void Manager::EndGame() { StartRoutine(IE_EndGame()); }

engine::Routine Manager::IE_EndGame() {
    // The first-run tutorial only raises its flag and flies on.
    if (Global::Instance && Global::Instance->player->level == 0) {
        isEndTutorial = true;
        co_return;
    }
    isEnd = true;
    for (engine::RoutineHandle* h : {&c_InstantiateAsteroids, &c_InstantiateAsteroidsWave, &c_InstantiatePlanets,
                                     &c_InstantiateCollectible, &c_InstantiateCollectibleIce, &c_InstantiateFuel})
        StopRoutine(*h);
    shipCurrentSpeed = 0;
    canControlUpDownMovement = false;
}

}  // namespace floemark
