// The server's answers that become the player's record: the look-up of the device's
// record ({"results":[ ... ]}) and the creation's answer (the new record's identity).
// The first byte of an input says which of the two it is; the rest is the answer.
#include "PlayableRecord.h"

#include "engine/platform/RecordJson.h"
#include "game/backend/Parse.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    fuzz::Holder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool lookUp = (data[0] & 1) == 0;
    const std::string_view answer = fuzz::Text(data + 1, size - 1);
    fuzz::ProfileHolder& holder = fuzz::Holder();
    floemark::Global::Player& p = holder.Fresh();
    if (lookUp) {
        // As the cloud load reads it: the answer over the record, then the validation.
        floemark::Parse::FromParseResponseToJson(answer, p);
        holder.global->ValidatePlayerData();
        fuzz::CheckPlayable(p);
    } else {
        // As a creation reads it: only a usable identity is taken over.
        floemark::Global::Player created;
        if (!floemark::Parse::IsEmptyAnswer(answer)) engine::RecordJson::Read(answer, created);
        if (floemark::Global::HasUsableId(created)) p.objectId = created.objectId;
        holder.global->ValidatePlayerData();
        fuzz::CheckPlayable(p);
    }
    return 0;
}
