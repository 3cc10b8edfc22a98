/*
 * Puts fixed starting values into the static state of other classes and reseeds the shared random
 * generator with a constant.
 */
#include "game/flow/ProcessState.h"

#include "engine/core/Random.h"
#include "game/backend/Parse.h"
#include "game/localisation/Language.h"
#include "game/progression/Spaceship.h"
#include "game/ui/Settings.h"

namespace floemark {

void ResetProcessState() {
    Spaceship::selected = 0;
    // Emptied together with isSet, which would otherwise vouch for an empty table.
    Language::text.clear();
    Language::isSet = false;
    Parse::isInternetAvailable = true;
    Settings::isMusicDisabled = false;
    Settings::isSFXDisabled = false;
    Settings::isColorblindSelected = false;
    engine::Random::InitState(kFreshProcessSeed);
}

}  // namespace floemark
