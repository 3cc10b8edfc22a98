// The record's text as the device keeps it (and as a backup given with --profile holds
// it): read at start by the profile holder, validated, then used by the whole game.
#include "PlayableRecord.h"

#include "engine/platform/KeyValueStore.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::Holder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty text is no record at all: the start looks elsewhere for one.
    if (size == 0) return 0;
    fuzz::ProfileHolder& holder = fuzz::Holder();
    floemark::Global::Player& p = holder.Fresh();
    engine::Platform::store().SetString(floemark::Global::kPlayerSaveKey, fuzz::Text(data, size));
    holder.global->LoadPlayerLocal(p);
    fuzz::CheckPlayable(p);
    return 0;
}
