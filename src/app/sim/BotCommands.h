// floemark-sim's `bot [MISSIONS] [trace]` command: the autopilot plays MISSIONS runs (10
// when not given) from wherever the game stands and prints its report as one JSON line;
// a stuck autopilot fails the command with the screen it could not leave. With trace,
// every screen it reaches is named on standard error with its frame.
#pragma once

namespace floemark {

class SimDriver;

void AddBotCommands(SimDriver& driver);

}  // namespace floemark
