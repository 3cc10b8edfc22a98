// floemark-sim's view of the game's screens: the named conditions `menu` (the start-up
// has finished, the doors are open, no window is open, no flight runs and the menu takes
// presses), `flight` (the player steers), `docked` (the reward window is open), `ended`
// (the end-of-run window is open) and `wave` (an asteroid wave's warning is up); the best
// endless distance, the boosters and the selected ship in `state`; and the `--profile`
// start from a record of the player's choosing.
#pragma once

#include <optional>
#include <string>

namespace floemark {

class SimDriver;

void AddScreenCommands(SimDriver& driver);

// Before the first frame: stores the record in FILE as the device's profile and marks the
// device as having a player, as a restored backup would. The file holds the record's text
// (JSON); fields it leaves out keep the defaults of a new record, and a record without a
// server identity is a device-only one ("LOCAL"). Returns the reason when the file cannot
// be read, is longer than kLongestProfile bytes (it is not read further) or is not a record.
constexpr size_t kLongestProfile = size_t{1} << 20;
std::optional<std::string> RestoreProfile(const std::string& file);

}  // namespace floemark
