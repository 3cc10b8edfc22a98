// floemark-sim's view of the start-up and the leaderboards: `wait started` (the start-up routine has finished: the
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

}  // namespace floemark
