// floemark-sim's view of the dialogs and the loading doors: `wait window:NAME` (the
// window named NAME is fully open), `wait doors-open`, and the commands `window NAME`
// (toggles it), `doors open|close` and `hint N` (shows a feature hint); `tree [NAME]`
// prints the scene's objects (or those from the object NAME down), one a line, indented
// under their parents, with their components, their tags, their text keys and words.
#pragma once

namespace floemark {

class SimDriver;

void AddWindowCommands(SimDriver& driver);

}  // namespace floemark
