// The words of a board's rows: a place and a name as the player typed it ("1. Pilot033"),
// and the player's own row before the board has found them ("- Zoë d'Arc": a dash where
// the place goes, no point after it).
#pragma once

#include <string>
#include <string_view>

namespace floemark {

std::string PlacedName(std::string_view position, std::string_view name);
std::string UnplacedName(std::string_view name);

}  // namespace floemark
