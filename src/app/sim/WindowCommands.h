// floemark-sim's view of the dialogs and the loading doors: `wait window:NAME` (the
// window named NAME is fully open), `wait doors-open`, and the commands `window NAME`
// (toggles it), `doors open|close` and `hint N` (shows a feature hint).
#pragma once

namespace floemark {

class SimDriver;

void AddWindowCommands(SimDriver& driver);

}  // namespace floemark
