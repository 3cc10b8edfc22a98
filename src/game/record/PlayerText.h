// Reading the player's record from outside text (the device's store, a server answer, a
// restored backup) and bringing it within the ranges the game counts in. Plain functions
// over text and records, so any reader of the record goes through the same checks.
#pragma once

#include <string>
#include <string_view>

#include "game/record/Player.h"

namespace floemark {

// The most characters of a name the boards show; names typed in the name window (3 to 20
// characters) always fit.
inline constexpr int kNicknameShownCharacters = 32;

// Brings every field within bounds: both arrays to four entries (missing ones 0, extra
// ones dropped), the level at least 1, the coins, stocks, adverts, the bonus and the best
// distance within their ranges (the coin counters moneyTotal and moneySpent are left for
// the ban rule to judge) (a distance that is not a number becomes 0), the selected ship one
// of the five, each unlock flag 0 or 1, and control characters out of the nickname.
void ValidateRecord(PlayerRecord& record);

// Overwrites `record` from `text` by the record's reading rules and validates it; false
// (and the record untouched) when the text is not one JSON object.
bool ReadPlayerText(std::string_view text, PlayerRecord& record);

// True when `text` holds a control character (U+0000 to U+001F, U+007F to U+009F).
bool HasControlCharacters(std::string_view text);
// True when `text` holds a format character (Unicode's category Cf: the right-to-left
// override, zero-width spaces and joiners, the byte-order mark, tags and the like), which
// would show a name as something else than its letters.
bool HasFormatCharacters(std::string_view text);
// `text` without its control characters.
std::string WithoutControlCharacters(std::string_view text);
// A name as the boards show it: without control characters, at most `characters` long.
std::string ShownName(std::string_view text, int characters = kNicknameShownCharacters);

}  // namespace floemark
