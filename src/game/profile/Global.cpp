#include "game/profile/Global.h"

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Invariant.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordJson.h"
#include "game/backend/Parse.h"
#include "game/profile/NumberFormat.h"
#include "game/record/PlayerText.h"

namespace floemark {

using engine::Platform;

void Global::Awake() {
    Instance = this;
    windows.clear();
    // A device whose identifier file could not be read keeps its place on the server when
    // its stored profile says which device it was: only a device with nothing to go on
    // starts with a new identifier (and a second server record for the same player).
    if (Platform::device().identifierReplaced()) {
        Player stored;
        const std::string text = Platform::store().GetString(kPlayerSaveKey);
        if (ReadPlayerText(text, stored) && HasUsableId(stored) &&
            Platform::device().TakeBackIdentifier(stored.deviceId))
            engine::Console::Warn("device: the identifier is taken back from the stored profile");
    }
    _deviceUniqueIdentifier = Platform::device().uniqueIdentifier();
    player = std::make_shared<Player>();
    player->deviceId = _deviceUniqueIdentifier;
    player->lang = "en";
}

void Global::Start() { StartRoutine(UpdateLoading()); }

void Global::OnDestroy() {
    // A newer holder may already have taken Instance, so only the current one clears it.
    if (Instance == this) Instance = nullptr;
}

engine::Routine Global::UpdateLoading() {
    for (;;) {
        if (isLoaded) co_return;
        if (!player->objectId.empty() || _creationUnderWay) {
            player->version = engine::Device::versionString();
            isLoaded = true;
        }
        co_await wait;
    }
}

void Global::SavePlayer(bool local) {
    if (!HasUsableId(*player)) {
        // While the server copy of a device-only record is being made the game plays on:
        // its saves keep the device copy (still device-only) and wait for the identity
        // to reach the server copy too.
        if (!_creationUnderWay) return;
        ValidatePlayerData();
        Player deviceOnly = *player;
        deviceOnly.objectId = "LOCAL";
        Platform::store().SetString(kPlayerSaveKey, engine::RecordJson::Write(deviceOnly));
        Platform::store().Save();
        player->compareDate = engine::Invariant::NowStamp();
        _cloudSaveAfterCreation = _cloudSaveAfterCreation || !local;
        return;
    }
    ValidatePlayerData();
    Platform::store().SetString(kPlayerSaveKey, engine::RecordJson::Write(*player));
    Platform::store().Save();
    // Stamped after the write: the stored text carries the previous save's stamp, a
    // server copy started below carries this one.
    player->compareDate = engine::Invariant::NowStamp();
    if (player->objectId == "LOCAL") {
        if (Parse::isInternetAvailable) SaveCloudLater();
    } else if (!local) {
        // Nobody waits for the answer; the text is made now, from the record as it is.
        Parse::Request::Update(*player, player->objectId);
    }
}

void Global::LoadPlayerLocal(Player& target) {
    std::string text = Platform::store().GetString(kPlayerSaveKey);
    if (text.empty()) return;
    ReadPlayerText(text, target);
    ValidatePlayerData();
}

void Global::ValidatePlayerData() { ValidateRecord(*player); }

std::string Global::FormatNumber(double number) { return floemark::FormatNumber(number); }

void Global::Save(std::string_view key, int amount) {
    Platform::store().SetInt(key, amount);
    Platform::store().Save();
}

void Global::Save(std::string_view key, std::string_view amount) {
    Platform::store().SetString(key, amount);
    Platform::store().Save();
}

void Global::SetMiddlePos(const std::vector<engine::Transform*>& objects, float d) {
    if (objects.empty() || objects.size() > 4) return;
    static const std::vector<std::vector<float>> kRows = {{0}, {-0.5f, 0.5f}, {-1, 0, 1}, {-1.5f, -0.5f, 0.5f, 1.5f}};
    // Offsets are picked by count and centred on x = 0: three objects with d = 100 land at -100, 0
    // and 100.
    const auto& row = kRows[objects.size() - 1];
    float y = objects[0]->localPosition().y;
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->SetLocalPosition({row[i] * d, y, 0});
}

}  // namespace floemark
