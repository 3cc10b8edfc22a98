/*
 * Joins an already formatted number and the active language's unit text into a new string.
 */
#include "game/localisation/Units.h"

#include "game/localisation/Language.h"

namespace floemark {

namespace {
std::string With(std::string_view number, std::string_view unitKey) {
    std::string out(number);
    out += ' ';
    // A missing key is appended itself, giving "800 unit_kms".
    out += Language::Text(unitKey);
    return out;
}
}  // namespace

std::string WithKilometres(std::string_view number) { return With(number, "unit_km"); }
std::string WithKilometresPerSecond(std::string_view number) { return With(number, "unit_kms"); }

}  // namespace floemark
