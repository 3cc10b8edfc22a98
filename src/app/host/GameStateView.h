// The game's state as the headless driver prints it: the profile's counters, the run's
// phase, kilometres, fuel and ice, the open windows and the status panel's text. The
// profile's server identity is shown only as "set", "LOCAL" or "absent".
#pragma once

#include <nlohmann/json.hpp>

namespace floemark {

void WriteGameState(nlohmann::ordered_json& j);

// The run's phase from the game manager's flags: menu, takeoff, flight, docking, ended.
const char* GamePhase();

}  // namespace floemark
