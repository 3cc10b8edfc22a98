// Keeping the device copy and the server copy of the record together: the look-up of a
// device's record, the creation of a new player's server copy, the retried creation of
// a record that exists only on the device, and the reconciliation at every start.
#include "game/profile/Global.h"

#include "engine/platform/RecordJson.h"
#include "game/backend/Parse.h"

namespace floemark {

std::string Global::DeviceQuery() const {
    return "?where={\"deviceId\":\"" + _deviceUniqueIdentifier + "\"}";
}

void Global::SaveCloudLater() { StartRoutine(IE_SaveCloudLater()); }

engine::Routine Global::IE_SaveCloudLater() {
    // An empty identity stops every save until the creation has an answer, so this never
    // runs twice at once; the text sent carries the empty identity.
    player->objectId.clear();
    std::shared_ptr<Player> record = player;
    std::string answer = co_await Parse::Request::Send(*record);
    Player created;
    if (!Parse::IsEmptyAnswer(answer)) engine::RecordJson::Read(answer, created);
    // An answer without a usable identity (the server's error object) is a failed
    // creation like "[]": the record stays device-only and the next save tries again,
    // rather than keeping an empty identity that would stop every save.
    if (HasUsableId(created)) {
        record->objectId = created.objectId;
        if (record == player) SavePlayer(true);
    } else {
        record->objectId = "LOCAL";
    }
}

}  // namespace floemark
