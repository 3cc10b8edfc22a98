// Keeping the device copy and the server copy of the record together: the look-up of a
// device's record, the creation of a new player's server copy, the retried creation of
// a record that exists only on the device, and the reconciliation at every start.
#include "game/profile/Global.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "game/backend/Parse.h"
#include "game/record/PlayerText.h"

namespace floemark {

std::string Global::DeviceQuery() const {
    // Only the device's most recently written record: a device that once got a second
    // record (a server too slow for the reconciliation's three seconds) would otherwise
    // get an answer of several records at every start, fall back to its stored copy and
    // make one more record each time.
    return "?where={\"deviceId\":\"" + _deviceUniqueIdentifier + "\"}&order=-updatedAt&limit=1";
}

bool Global::TakeOwnRecord(std::string_view answer, Player& into) const {
    // Read on its own first, without a device of its own: only the answer says whose it is.
    Player found;
    Parse::FromParseResponseToJson(answer, found);
    // Another player's record (a wrong cache, a misrouted answer) is no answer: taking it
    // would play their profile and send this device's saves to their record.
    if (!HasUsableId(found) || found.deviceId != _deviceUniqueIdentifier) return false;
    Parse::FromParseResponseToJson(answer, into);
    return true;
}

std::string Global::CreatedId(std::string_view answer) const {
    Player created;
    if (Parse::IsEmptyAnswer(answer) || !engine::RecordJson::Read(answer, created)) return {};
    // The server answers a creation with the new identity alone; an answer that names
    // another device is not about this creation.
    if (!created.deviceId.empty() && created.deviceId != _deviceUniqueIdentifier) return {};
    return HasUsableId(created) ? created.objectId : std::string();
}

void Global::SaveCloudLater() { StartRoutine(SaveCloudLaterRoutine()); }

engine::Routine Global::SaveCloudLaterRoutine() {
    // An empty identity stops every save until the creation has an answer, so this never
    // runs twice at once; the text sent carries the empty identity. The profile counts as
    // loaded meanwhile: the start does not wait for the server to answer.
    struct UnderWay {
        bool& flag;
        explicit UnderWay(bool& f) : flag(f) { flag = true; }
        ~UnderWay() { flag = false; }
        UnderWay(const UnderWay&) = delete;
        UnderWay& operator=(const UnderWay&) = delete;
    } underWay(_creationUnderWay);
    _cloudSaveAfterCreation = false;
    player->objectId.clear();
    // The new server record is this device's: a record brought from another device (a
    // copied store) or stored without an identifier would never be found again, and the
    // device would make one more record at every start.
    player->deviceId = _deviceUniqueIdentifier;
    std::shared_ptr<Player> record = player;
    // One server record per device: a creation whose answer was lost on the way (cut off,
    // timed out) may well have made one, so the device looks for its record first and
    // creates only when the server says it has none. A look-up of this scene that the
    // server answered with no match, with no creation tried since, says so already.
    std::string found = R"({"results":[]})";
    if (!_noServerRecord) found = co_await Parse::Request::Get(DeviceQuery());
    Player existing;
    if (TakeOwnRecord(found, existing)) {
        record->objectId = existing.objectId;
        if (record == player) SaveAfterCreation();
        co_return;
    }
    if (!Parse::IsNoMatch(found)) {
        // No answer to go by: the next save looks again.
        record->objectId = "LOCAL";
        co_return;
    }
    _noServerRecord = false;
    std::string answer = co_await Parse::Request::Send(*record);
    // An answer without a usable identity (the server's error object) is a failed
    // creation like "[]": the record stays device-only and the next save tries again,
    // rather than keeping an empty identity that would stop every save.
    if (const std::string id = CreatedId(answer); !id.empty()) {
        record->objectId = id;
        if (record == player) SaveAfterCreation();
    } else {
        record->objectId = "LOCAL";
    }
}

void Global::SaveAfterCreation() {
    // The guard of the creation still stands: the save below starts no other one.
    const bool cloud = _cloudSaveAfterCreation;
    _cloudSaveAfterCreation = false;
    SavePlayer(!cloud);
}

// ---- the first run's look-up ----------------------------------------------------------

void Global::TutorialCheckIsPlayerExist() { StartRoutine(TutorialCheckIsPlayerExistRoutine()); }

engine::Routine Global::TutorialCheckIsPlayerExistRoutine() {
    std::string answer = co_await Parse::Request::Get(DeviceQuery());
    _noServerRecord = Parse::IsNoMatch(answer);
    TakeOwnRecord(answer, *player);
    // Only a record found counts: after an answer that is none (the server's error object,
    // say for a key it refuses) the tutorial goes on, rather than restarting into a profile
    // that was never loaded and waiting for it forever.
    if (HasUsableId(*player)) {
        co_await LoadPlayerCloud(player, false);
        if (restoredFromServer) restoredFromServer();
        scene().RequestReload();
    }
    isTutorialPlayerChecked = true;
}

// ---- the cloud load -------------------------------------------------------------------------

engine::Routine Global::LoadPlayerCloud(std::shared_ptr<Player> _player, bool forceUpdate) {
    std::string answer = co_await Parse::Request::Get(DeviceQuery());
    if (Parse::IsNoMatch(answer)) _noServerRecord = true;
    TakeOwnRecord(answer, *_player);
    ValidateRecord(*_player);
    // The server's copy won but could not be fetched again (the server failed in between):
    // the device's copy serves instead of a record without identity that never loads.
    if (_player == player && !HasUsableId(*player)) {
        LoadPlayerLocal(*player);
        if (!HasUsableId(*player)) StartWithoutStoredRecord();
    }
    if (forceUpdate) player->forceCloudUpdate = false;
    ValidatePlayerData();
    SavePlayer(true);
    if (!engine::Platform::store().HasKey(kIntroKey)) {
        Save(kIntroKey, 1);
        co_await engine::Seconds(1);
        scene().RequestReload();
    }
}

// ---- a new player ---------------------------------------------------------------------------

void Global::TutorialNewPlayer(std::string _nickname) { StartRoutine(TutorialNewPlayerRoutine(std::move(_nickname))); }

engine::Routine Global::TutorialNewPlayerRoutine(std::string nickname) {
    Player& p = *player;
    p.nickname = nickname;
    p.deviceId = _deviceUniqueIdentifier;
    p.compareDate = engine::Invariant::NowStamp();
    p.money = p.moneyTotal = p.moneySpent = 0;
    p.level = 1;
    p.levelendless = 0;
    p.boosters = {0, 0, 0, 0};
    p.shipUnlocked = {0, 0, 0, 0};
    p.shipSelected = 0;
    p.isBanned = false;
    p.bannedReason.clear();
    p.forceCloudUpdate = false;
    p.watchedAds = p.boughtPremium = p.moneyExtra = 0;
    p.version = engine::Device::versionString();
    std::shared_ptr<Player> record = player;
    // The new player is kept on the device at once, as a device-only record: should the
    // scene reload before the server answers (the first run reloads when it ends), the
    // next start finds a profile to load instead of waiting for one for ever.
    {
        Player deviceOnly = *record;
        deviceOnly.objectId = "LOCAL";
        engine::Platform::store().SetString(kPlayerSaveKey, engine::RecordJson::Write(deviceOnly));
        engine::Platform::store().Save();
    }
    _noServerRecord = false;
    std::string answer = co_await Parse::Request::Send(*record);
    // An answer without a usable identity is a failed creation, as for the retry.
    const std::string id = CreatedId(answer);
    record->objectId = id.empty() ? "LOCAL" : id;
    if (record == player) SavePlayer(true);
}

// ---- the profile at every start ---------------------------------------------------------

void Global::Load() {
    if (!engine::Platform::store().HasKey(kIntroKey)) return;
    // A build without a server has nobody to reconcile with: waiting three seconds at every
    // start would only end in the stored record marked device-only.
    if (engine::Platform::device().IsNetworkReachable() && engine::Platform::config().hasServer()) {
        StartRoutine(LoadPlayerCompare());
        return;
    }
    LoadPlayerLocal(*player);
    if (!HasUsableId(*player)) StartWithoutStoredRecord();
}

void Global::StartWithoutStoredRecord() {
    if (waitForStoredProfileForTests) return;
    engine::KeyValueStore& store = engine::Platform::store();
    const std::string text = store.GetString(kPlayerSaveKey);
    Player fresh;
    fresh.deviceId = _deviceUniqueIdentifier;
    fresh.lang = "en";
    // What the text still holds is kept (a record that only lost its identity); text that
    // is no record at all is kept aside, untouched, and the player is told.
    if (!ReadPlayerText(text, fresh) && !text.empty()) {
        store.SetString(kDamagedSaveKey, text);
        store.Save();
        isProfileDamaged = true;
    }
    fresh.objectId = "LOCAL";
    *player = fresh;
    SavePlayer(true);
}

engine::Routine Global::LoadPlayerCompare() {
    // 1. Two copies, each without an identity.
    auto local = std::make_shared<Player>();
    auto cloud = std::make_shared<Player>();
    LoadPlayerLocal(*local);
    // 2. A stored text that gives no record with an identity does not stop the start: the
    // server's copy of the device serves if it has one, else the device starts afresh.
    const bool stored = HasUsableId(*local);
    // 3. The server's copy, in the background.
    const engine::RoutineHandle fetch = StartRoutine(LoadPlayerCloud(cloud, false));
    co_await engine::NextFrame();
    // 4. - 5. It has three seconds of frame time; an answer without this device's record
    // (none on the server, a failure, another device's) leaves nothing to wait for.
    float timeoutTime = 3;
    for (;;) {
        if (cloud->objectId.size() >= 5) break;
        if (timeoutTime > 0 && fetch.IsRunning()) {
            timeoutTime -= engine::Time::deltaTime();
            co_await wait;
            continue;
        }
        // 6. No server copy in time: the stored record, as a device-only one.
        if (!stored) {
            StartWithoutStoredRecord();
            co_return;
        }
        LoadPlayerLocal(*player);
        if (local->objectId.size() > 5) {
            *player = *local;
            player->objectId = "LOCAL";
        }
        SavePlayer(true);
        co_return;
    }
    if (!stored) {
        *player = *cloud;
        SavePlayer(true);
        co_await engine::NextFrame();
        co_return;
    }
    // 7. - 10. Level, stamp and the server's force flag decide.
    auto localStamp = engine::Invariant::ParseStamp(local->compareDate);
    auto cloudStamp = engine::Invariant::ParseStamp(cloud->compareDate);
    if (cloud->forceCloudUpdate) {
        StartRoutine(LoadPlayerCloud(player, true));
    } else if (local->level >= cloud->level &&
               localStamp.value_or(engine::Invariant::Seconds{}) >= cloudStamp.value_or(engine::Invariant::Seconds{})) {
        LoadPlayerLocal(*player);
    } else {
        StartRoutine(LoadPlayerCloud(player, false));
    }
    // 11.
    co_await engine::NextFrame();
}

}  // namespace floemark
