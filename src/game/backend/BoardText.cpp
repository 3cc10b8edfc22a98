/*
 * Joins prefix and name unchanged, so an empty name leaves just the prefix, such as "- ".
 */
#include "game/backend/BoardText.h"

namespace floemark {

std::string PlacedName(std::string_view position, std::string_view name) {
    std::string out(position);
    out += ". ";
    out += name;
    return out;
}

std::string UnplacedName(std::string_view name) {
    std::string out = "- ";
    out += name;
    return out;
}

}  // namespace floemark
