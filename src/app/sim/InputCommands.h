// floemark-sim's commands for the player's hands: touches, steering fingers, keys and
// typed text. Each one shows in the next frame.
#pragma once

namespace floemark {

class SimDriver;

void AddInputCommands(SimDriver& driver);

}  // namespace floemark
