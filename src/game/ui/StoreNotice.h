// The note at the top of the screen while the device does not keep the player's progress
// (its store takes no writes: a full disk, a file that may not change). It shows for as
// long as that lasts, over every screen, and asks the store to try its held writes again
// every few seconds, so it goes away by itself once the device keeps them again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace floemark {

class StoreNotice : public engine::Component {
public:
    engine::Ref<engine::GameObject> notice;  // the note itself ("info_notsaved"), shown and hidden here
    float retryEvery = 5;                    // seconds of game time between tries

    void Update() override;

private:
    float _untilRetry = 0;
};

}  // namespace floemark
