// The start-up routine of a returning player on a device without network: the ban rule
// from the coin counters, the level gates on the menu's buttons, the version check with
// the last version the server announced, and where the routine stops in each case.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/platform/RecordJson.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LoadingScreen.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Platform;
using testing_support::GameTestWorld;

// A returning player's device: a stored profile, the screens the start-up touches, music
// and doors that open within a few frames.
class Startup {
public:
    // Wires the manager's fields by hand in a test world. The start-up itself runs only in
    // Start(), so a test can still change the profile or add objects after construction.
    Startup() {
        Manager& m = *w.manager;
        engine::Scene::BuildScope build(w.world.scene);
        banned = &w.world.scene.CreateObject("UIBanned");
        m.UIBanned = banned;
        m.TextBanned = w.MakeText("TextBanned");
        m.windowUpdateGame = update = &w.world.scene.CreateObject("WindowUpdateGame");
        m.textPanelInfo = w.MakeText("PanelInfo");
        m.moneyText = w.MakeText("Money");
        m.buttonLeaderboardEndless = endless = &MakeButton("ButtonLeaderboardEndless");
        m.buttonBuySpaceship = buy = &MakeButton("ButtonBuySpaceship");
        // The start-up puts a copy of this template on a locked button. The copy carries the name
        // with "(Clone)" that Covered() searches for.
        m.prefab_buttonGrayed = engine::Ui::MakeTemplate("ButtonGrayed", [](engine::GameObject&) {});

        auto& music = w.world.scene.CreateObject("AudioSoundtrack");
        musicSource = &music.AddComponent<engine::AudioSource>();
        // This volume is the reference for the tests: it must be back at 0.5 when the menu opens
        // and at 0 for a banned player.
        musicSource->volume = 0.5f;
        music.AddComponent<AudioSoundtrack>().audioSource = musicSource;

        // Doors that open in a few frames: halves at the centre, resting places close by.
        auto& doorObject = w.world.scene.CreateObject("Doors");
        doors = &doorObject.AddComponent<LoadingScreen>();
        for (auto* half : {&doors->Top, &doors->Bottom, &doors->topPos, &doors->bottomPos})
            *half = &w.world.scene.CreateObject("Half", &doorObject.transform());
        doors->topPos->transform().SetLocalPosition({0, LoadingScreen::kOpenHeight, 0});
        doors->bottomPos->transform().SetLocalPosition({0, -LoadingScreen::kOpenHeight, 0});

        profile.objectId = "stored01";
        profile.nickname = "Returning";
        profile.level = 7;
        // The counters agree: 500 earned minus 200 spent leaves 300. A test provokes a ban by
        // changing one of them before Start().
        profile.moneyTotal = 500;
        profile.moneySpent = 200;
        profile.money = 300;
        profile.compareDate = "03/15/2024 14:05:09";
        profile.lang = "en";
    }

    engine::GameObject& MakeButton(const char* name) {
        // MakeText supplies an object with a text on it; adding the Button makes it one that the
        // level gates can switch and cover.
        engine::Text* t = w.MakeText(name);
        t->gameObject().AddComponent<engine::Button>();
        return t->gameObject();
    }
    static bool Covered(engine::GameObject* button) {
        return button->transform().Find("ButtonGrayed(Clone)") != nullptr;
    }
    // Needs an object that has a Button, which holds for those from MakeButton; there is no check
    // for a missing component.
    static bool Live(engine::GameObject* button) { return button->GetComponent<engine::Button>()->enabled(); }

    Global::Player Stored() const {
        // Reads into a record of its own, so the result shows what was saved and not what the
        // running game holds in memory.
        Global::Player p;
        engine::RecordJson::Read(Platform::store().GetString(Global::kPlayerSaveKey), p);
        return p;
    }
    // Stores the profile and runs the start-up for `seconds` of game time.
    void Start(double seconds = 8) {
        // The profile has to be in the store before the first step, because the start-up reads it
        // from there. Changes to `profile` after Start() have no effect on the run.
        Platform::store().SetString(Global::kPlayerSaveKey, engine::RecordJson::Write(profile));
        // Sixty steps make a second and a fraction of a step is dropped: 0.1 gives 6 steps, 0.2
        // gives 12 and the default gives 480.
        w.Step(static_cast<int>(seconds * 60));
    }

    GameTestWorld w;
    Global::Player profile;
    // Plain pointers to objects that belong to the scene in `w`; they are valid only as long as
    // this fixture lives.
    engine::GameObject *banned = nullptr, *update = nullptr, *endless = nullptr, *buy = nullptr;
    engine::AudioSource* musicSource = nullptr;
    LoadingScreen* doors = nullptr;
};

TEST(Startup, CountersThatAgreeClearAnyBanAndTheMenuOpens) {
    Startup t;
    // The record arrives banned although its counters agree, 500 - 200 = 300. The rule is worked
    // out afresh at each start, so the stored flag and reason must both be cleared.
    t.profile.isBanned = true;
    t.profile.bannedReason = "old reason";
    t.Start();
    const Manager& m = *t.w.manager;
    EXPECT_FALSE(t.w.player().isBanned);
    EXPECT_EQ(t.w.player().bannedReason, "");
    EXPECT_FALSE(t.banned->activeSelf());
    EXPECT_TRUE(m.isUpdated);
    EXPECT_TRUE(t.doors->isOpen);
    EXPECT_TRUE(m.startFinished);
    EXPECT_FLOAT_EQ(t.musicSource->volume, 0.5f);
    EXPECT_EQ(m.moneyText->text(), "300");
    EXPECT_EQ(m.textPanelInfo->text(), Language::Text("menu_selectmission"));
    EXPECT_FLOAT_EQ(m.run.fuelCurrent, m.run.fuelMax);
    // The cleared state is on the device too.
    EXPECT_FALSE(t.Stored().isBanned);
}

TEST(Startup, AReturningPlayersShipsLoseTheirTutorialBodiesAndTheTargetsAreHidden) {
    Startup t;
    engine::GameObject *ship = nullptr, *target = nullptr, *iceTarget = nullptr;
    {
        // The scope sits in a block of its own so that it has ended before Start() runs the first
        // step.
        engine::Scene::BuildScope build(t.w.world.scene);
        ship = &t.w.world.scene.CreateObject("Ship");
        ship->SetTag("Spaceship");
        ship->AddComponent<engine::Rigidbody2D>();
        ship->AddComponent<engine::CircleCollider2D>();
        target = &t.w.world.scene.CreateObject("Target");
        target->SetTag("Target");
        iceTarget = &t.w.world.scene.CreateObject("TargetIce");
        iceTarget->SetTag("TargetIce");
    }
    // Six steps are enough, since this clean-up comes at the beginning of the start-up; there is
    // no need to wait for the doors.
    t.Start(0.1);
    EXPECT_EQ(ship->GetComponent<engine::Rigidbody2D>(), nullptr);
    EXPECT_EQ(ship->GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_FALSE(target->activeSelf());
    EXPECT_FALSE(iceTarget->activeSelf());
}

TEST(Startup, WithNetworkButNoServerTheStoredRecordIsTakenAsItIs) {
    Startup t;
    // With loopback counted as a network, the device reports a connection on any machine that runs
    // the test.
    auto device = std::make_unique<engine::Device>(std::filesystem::path{});
    device->SetLoopbackCounts(true);  // some network, always
    Platform::Provide(std::move(device));
    // Without this check, a device that reports no network would send the test down the offline
    // path, and it would pass without testing what it is for.
    ASSERT_TRUE(Platform::device().IsNetworkReachable());
    t.Start(0.1);
    EXPECT_TRUE(t.w.global->isLoaded);
    EXPECT_EQ(t.w.player().objectId, "stored01");
    EXPECT_EQ(t.Stored().objectId, "stored01");
}

TEST(Startup, OneCoinTooManyBansAndTheGameGoesNoFurther) {
    Startup t;
    // 500 earned minus 200 spent allows 300, so 301 is the smallest surplus that breaks the rule.
    t.profile.money = 301;
    t.Start();
    const Manager& m = *t.w.manager;
    EXPECT_TRUE(t.w.player().isBanned);
    EXPECT_EQ(t.w.player().bannedReason, "Money hack");
    EXPECT_TRUE(t.banned->activeSelf());
    EXPECT_EQ(m.TextBanned->text(), "You are banned!\n\nReason: Money hack");
    EXPECT_FLOAT_EQ(t.musicSource->volume, 0);
    // startFinished is set for a banned player too, so the flag alone does not tell that the menu
    // is open; isUpdated and the doors below do.
    EXPECT_TRUE(m.startFinished);
    // The version check is never reached: the doors stay shut.
    EXPECT_FALSE(m.isUpdated);
    EXPECT_FALSE(t.doors->isOpen);
    EXPECT_FALSE(t.update->activeSelf());
    EXPECT_TRUE(t.Stored().isBanned);
    EXPECT_EQ(t.Stored().bannedReason, "Money hack");
}

TEST(Startup, LevelGatesCoverTheEndlessButtonBelowTwentyAndTheShipButtonBelowFifty) {
    struct Case {
        int level;
        bool endlessLive, shipLive;
    };
    // Each gate is tested on both sides: 19 and 20 for the endless button, 49 and 50 for the ship
    // button. A button is either enabled or covered, never both, hence the negated expectations.
    for (Case c : {Case{19, false, false}, Case{20, true, false}, Case{49, true, false}, Case{50, true, true}}) {
        Startup t;
        t.profile.level = c.level;
        // Twelve steps reach the gates; the rest of the start-up is not looked at here.
        t.Start(0.2);
        EXPECT_EQ(Startup::Live(t.endless), c.endlessLive) << c.level;
        EXPECT_EQ(Startup::Covered(t.endless), !c.endlessLive) << c.level;
        EXPECT_EQ(Startup::Live(t.buy), c.shipLive) << c.level;
        EXPECT_EQ(Startup::Covered(t.buy), !c.shipLive) << c.level;
    }
}

TEST(Startup, TheLastAnnouncedVersionDecidesWithoutAConnection) {
    const int own = Manager::OwnVersion();
    struct Case {
        bool storedKey;
        int stored;
        bool starts;
    };
    // The three cases are a device that has never stored a version, one that stored this program's
    // own, and one that stored a newer one. Only a version above the own one stops the start-up.
    for (Case c : {Case{false, 0, true}, Case{true, own, true}, Case{true, own + 1, false}}) {
        Startup t;
        // Written before Start(), because the version check reads the key during the start-up.
        if (c.storedKey) Platform::store().SetInt("version", c.stored);
        t.Start();
        const Manager& m = *t.w.manager;
        EXPECT_EQ(m.isUpdated, c.starts) << c.stored;
        EXPECT_EQ(t.doors->isOpen, c.starts) << c.stored;
        // With an outdated version the routine stops before its end, so startFinished stays false,
        // unlike after a ban.
        EXPECT_EQ(m.startFinished, c.starts) << c.stored;
        EXPECT_EQ(t.update->activeSelf(), !c.starts) << c.stored;
        // The start-up must not write its own version into the key. Where the key was missing,
        // GetInt gives 0, which equals the case's `stored`.
        EXPECT_EQ(Platform::store().GetInt("version"), c.stored) << "nothing new was announced";
    }
}

}  // namespace
}  // namespace floemark
