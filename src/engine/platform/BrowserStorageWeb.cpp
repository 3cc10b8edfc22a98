#include <emscripten.h>

#include "BrowserStorage.h"
#include "Platform.h"

namespace engine {

namespace {

void (*onReady)(const char*) = nullptr;
// Differs from a count that starts at zero, so the first check then flushes.
long long flushedChanges = -1;

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, MountStorage, (const char* dir), {
    const path = UTF8ToString(dir);
    const failed = (why) => {
        const n = lengthBytesUTF8(why) + 1;
        const text = _malloc(n);
        stringToUTF8(why, text, n);
        _floemark_storage_ready(text);
        _free(text);
    };
    // Without IndexedDB at all Emscripten's IDBFS would stop the whole program; the folder
    // then stays in memory.
    let present = false;
    try {
        present = typeof indexedDB === "object" && indexedDB !== null;
    } catch (e) {
    }
    if (!present) {
        FS.mkdirTree(path);
        return failed("the browser has no storage for the page (IndexedDB)");
    }
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        return failed("the browser's storage cannot be used: " + e);
    }
    Module.floemarkStorage = { path: path, busy: false, again: false };
    FS.syncfs(true, (err) => {
        if (err) failed("the browser's storage cannot be read: " + err);
        else _floemark_storage_ready(0);
    });
});
// clang-format on

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(void, FlushStorage, (), {
    const s = Module.floemarkStorage;
    if (!s) return;
    if (s.busy) {
        // Requests made during a run merge: three of them lead to one more run.
        s.again = true;
        return;
    }
    s.busy = true;
    const run = () => FS.syncfs(false, (err) => {
        if (err) console.warn("storage: cannot write the profile into the browser's storage: " + err);
        if (s.again) {
            // Cleared before the rerun, so a request arriving during it is noticed.
            s.again = false;
            run();
        } else {
            s.busy = false;
            Module.floemarkFlushes = (Module.floemarkFlushes || 0) + 1;
        }
    });
    run();
});
// clang-format on

// The page's own script, laid out as JavaScript.
// clang-format off
EM_JS(int, FlushRunning, (), {
    const s = Module.floemarkStorage;
    return s && s.busy ? 1 : 0;
});
// clang-format on

}  // namespace

bool BrowserStorage::Current() { return Platform::store().changes() == flushedChanges && FlushRunning() == 0; }

void BrowserStorage::Mount(const std::string& dir, void (*ready)(const char*)) {
    // Set before the script runs, because a failed mount reports back from inside MountStorage.
    onReady = ready;
    MountStorage(dir.c_str());
}

void BrowserStorage::Flush() { FlushStorage(); }

void BrowserStorage::FlushIfStoreChanged() {
    long long changes = Platform::store().changes();
    if (changes == flushedChanges) return;
    // Holds the count from before the flush, so a later change differs and asks for another.
    flushedChanges = changes;
    Flush();
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void floemark_storage_ready(const char* failure) {
    if (engine::onReady) engine::onReady(failure);
}
