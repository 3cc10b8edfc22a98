// What outlives the scene's reloads within one run of the program: the selected ship, the
// language table, the connection flag and the settings' switches. A new process starts
// them afresh; tests that play several "processes" in one call this between them.
#pragma once

namespace floemark {

// Puts everything that survives a scene reload back as a freshly started game has it.
void ResetProcessState();

}  // namespace floemark
