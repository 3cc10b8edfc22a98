// The profile holder: owns the player's record, writes it to the device's store as JSON
// text, reads it back, keeps it within bounds, mirrors it to the server, and offers the
// utilities the whole game uses (numbers with digit groups, centring a row, the registry
// of windows). A new holder, with a new empty record, comes with every load of the scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/record/Player.h"

namespace floemark {

class WindowsSystem;

class Global : public engine::Component {
public:
    using Player = PlayerRecord;

    static inline Global* Instance = nullptr;
    // The current record; replaced whole only by the start-up reconciliation. Flows that
    // fill a record in the background hold it through this shared pointer.
    std::shared_ptr<Player> player;
    std::vector<engine::Ref<WindowsSystem>> windows;  // every window, in set-up order
    std::vector<int> activeWindow;                    // identities of open windows, oldest first
    bool isLoaded = false;
    // The one shared end-of-frame wait of the game's per-frame routines.
    static inline const engine::EndOfFrame wait{};
    std::string _deviceUniqueIdentifier;
    bool isTutorialPlayerChecked = false;
    // The stored record could not be read and the device started afresh; its text is kept
    // under kDamagedSaveKey. The start-up tells the player.
    bool isProfileDamaged = false;
    // Tests of single components keep a device that has a player but no stored record
    // waiting at the closed doors, as the start once did, so that they drive the parts
    // themselves; the game never sets it.
    static inline bool waitForStoredProfileForTests = false;
    // The first run found this device's record on the server and took it: handed on when
    // the scene is built, it lets the hints the record's level has passed go (may be
    // empty).
    std::function<void()> restoredFromServer;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Saves the current record on the device, stamps it and, by the record's identity and
    // `local`, creates or updates its server copy.
    void SavePlayer(bool local);
    // Overwrites `target` from the stored text (if any), then validates the current record.
    void LoadPlayerLocal(Player& target);
    void ValidatePlayerData();
    static std::string FormatNumber(double number);
    // One value under `key`, flushed at once.
    void Save(std::string_view key, int amount);
    void Save(std::string_view key, std::string_view amount);
    // Lays out one to four objects as a centred row `distance` apart, at the first one's
    // height; five or more stay where they are.
    static void SetMiddlePos(const std::vector<engine::Transform*>& objects, float distance);
    engine::Routine UpdateLoading();

    // ---- keeping the device copy and the server copy together ----
    void TutorialCheckIsPlayerExist();
    void TutorialNewPlayer(std::string _nickname);
    void SaveCloudLater();
    engine::Routine LoadPlayerCloud(std::shared_ptr<Player> _player, bool forceUpdate);
    void Load();
    engine::Routine LoadPlayerCompare();

    // The store key of the record's text, and of the device having a player.
    static constexpr const char* kPlayerSaveKey = "playerSave";
    static constexpr const char* kIntroKey = "intro";
    // A stored record text that could not be read, kept as it was.
    static constexpr const char* kDamagedSaveKey = "playerSaveDamaged";

    // A record is saved only with an identity of at least five characters.
    static bool HasUsableId(const Player& p) { return p.objectId.size() >= 5; }

private:
    engine::Routine SaveCloudLaterRoutine();
    // The save once a creation found or made the server copy: to the server too when a
    // save during the creation asked for it.
    void SaveAfterCreation();
    engine::Routine TutorialCheckIsPlayerExistRoutine();
    engine::Routine TutorialNewPlayerRoutine(std::string nickname);
    // Overwrites `into` from a look-up's answer when it holds this device's own record
    // (with an identity); false, `into` as it was, for no record or another device's.
    bool TakeOwnRecord(std::string_view answer, Player& into) const;
    // The identity a creation's answer gives the new record; empty for a failed creation.
    std::string CreatedId(std::string_view answer) const;
    // The device look-up query on the players' class.
    std::string DeviceQuery() const;
    // The server answered a device look-up of this scene with no match, and no creation
    // has been tried since: a creation needs no look-up of its own.
    bool _noServerRecord = false;
    // A device-only record's server copy is being made (its identity is empty meanwhile).
    bool _creationUnderWay = false;
    // A save that asked for the server copy came while it was being made.
    bool _cloudSaveAfterCreation = false;
    // The start when the device holds no record with an identity: whatever the stored
    // text still holds, as a device-only record.
    void StartWithoutStoredRecord();
};

}  // namespace floemark
