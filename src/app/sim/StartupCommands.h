// floemark-sim's view of the start-up and the leaderboards: a restored profile before the
// first frame (--profile FILE), `wait started` (the start-up routine has finished: the
// menu is live, or the ban screen is up), `wait doors-open`, `wait update-window`,
// `wait banned`, `wait board:normal|endless` (the board has its entries), the command
// `board normal|endless` (opens a board as the menu's button does) and the `state` fields
// started, banned, update and boards.
#pragma once

#include <optional>
#include <string>

namespace floemark {

class SimDriver;

void AddStartupCommands(SimDriver& driver);

// Stores the record text of `file` as the device's profile and marks the device as having
// a player, as a restored backup would. The reason when the file cannot be used.
std::optional<std::string> RestoreProfile(const std::string& file);

}  // namespace floemark
