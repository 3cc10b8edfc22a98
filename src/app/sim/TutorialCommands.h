// floemark-sim's view of the first run, for scripts that play it as a new player would:
//
//   wait first-run       the language screen is up and the doors are open
//   wait policy          the privacy policy is up (the language screen has gone)
//   wait intro-typed     the intro story is typed out
//   wait tap-to-continue the astronaut waits for a tap
//   wait says:KEY        the astronaut has said the words of KEY (tutorial0_...) to the end
//   wait no-targets      every ship target has been taken; no-ice-targets likewise for
//                        the ice
//
//   tap-screen           a finger touches the middle of the screen and lifts (steering
//                        fingers lift first, as a player's would)
//   pilot MODE UNTIL [MAX-SECONDS]
//                        steers frame by frame until the condition UNTIL holds, by one of
//                        RigPilot's modes (targets, ice-targets, dodge, fuel, play,
//                        crash). When the astronaut waits for a tap meanwhile (a failed
//                        run), the pilot taps.
#pragma once

namespace floemark {

class SimDriver;

void AddTutorialCommands(SimDriver& driver);

// The astronaut waits for a tap (its tap-to-continue mark is up).
bool TapMarkShown();
// A finger on the middle of the screen for one frame, lifted in the next; the steering
// fingers lift first.
void TapScreen(SimDriver& driver);

}  // namespace floemark
