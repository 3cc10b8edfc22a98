// The browser's persistent storage for the data folder: Emscripten's file system keeps the
// folder in memory, mirrored into the page's IndexedDB (IDBFS). Mount reads the mirror back
// before the game opens its store; Flush writes what changed into it, one IndexedDB
// transaction at a time, so the mirror always holds the folder as it was at some flush.
#pragma once

#include <string>

namespace engine {

class BrowserStorage {
public:
    // Mounts `dir` on IndexedDB and calls `ready` (on the main thread, from the browser's
    // event loop) once the stored files are back in it, or at once with a reason when the
    // browser keeps nothing (a private window may refuse): the folder then lasts for the
    // page's life.
    static void Mount(const std::string& dir, void (*ready)(const char* failure));
    // Writes the folder's changes into IndexedDB; a flush asked for while one runs follows
    // it. Ends at once when nothing is mounted.
    static void Flush();
    // Flushes when the store has changed since the last flush; run once a frame.
    static void FlushIfStoreChanged();
    // True when IndexedDB holds the store as it is now: no change since the last flush,
    // and no flush still running.
    static bool Current();
};

}  // namespace engine
