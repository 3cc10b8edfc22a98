// Distances and speeds as the player reads them: the number as the game writes it, a
// blank, and the unit in the chosen language ("6 400 km", "6 400 км", "800 km/s").
#pragma once

#include <string>
#include <string_view>

namespace floemark {

std::string WithKilometres(std::string_view number);
std::string WithKilometresPerSecond(std::string_view number);

}  // namespace floemark
