// Rewarded adverts over the local test advert service.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/AdvertService.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/platform/TestAdvertService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/localisation/Language.h"
#include "game/progression/Ads.h"
#include "game/ui/WindowsSystem.h"
#include "support/GameTestWorld.h"

namespace floemark {
namespace {

using engine::Vector2;
using testing_support::GameTestWorld;

// Takes the advert component from its offer through the showing to the claimed coins, against a
// test advert service that runs locally. The fixture builds a small scene with the objects Ads
// works on; the tests then set the network, the volume or the service's failure options, show an
// advert and step the world so that its time can pass. Control goes from ShowAdvert to the
// service's overlay and comes back as a claim button and restored sound. The advert service and
// the platform settings are global, so the service is installed before Ads is built and removed in
// TearDown.
struct AdsFixture : ::testing::Test {
    GameTestWorld w;
    Ads* ads = nullptr;
    // Borrowed: ownership goes to AdvertService in SetUp, so this is for use only until TearDown
    // replaces the service. Tests reach the failure options through it.
    engine::TestAdvertService* service = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* click = nullptr;
    engine::GameObject* claim = nullptr;

    void SetUp() override {
        auto owned = std::make_unique<engine::TestAdvertService>(engine::TestAdvertOptions{.seconds = 1});
        // The raw pointer has to be taken before the move below, which leaves `owned` null.
        service = owned.get();
        engine::AdvertService::Set(std::move(owned));
        engine::Scene::BuildScope build(w.world.scene);
        auto& canvas = engine::Ui::CreateCanvas(w.world.scene, "Menu", 10);
        ads = &w.game->AddComponent<Ads>();
        ads->buttonAd = &engine::Ui::CreateObject(canvas.transform(), "ButtonAd");
        // The hidden place of the button. The slide test expects it here while no advert is
        // offered, at x -100 when shown, and back here after HideButton; y stays -155.
        ads->buttonAd->transform().SetLocalPosition({-170, -155, 0});
        claim = &engine::Ui::CreateObject(canvas.transform(), "ButtonClaimAd");
        ads->button_claimAdReward = claim;
        ads->canvasActive = &canvas.transform();
        ads->targetCoin = &engine::Ui::CreateObject(canvas.transform(), "Coins").transform();
        ads->coinPos = &engine::Ui::CreateObject(canvas.transform(), "CoinStart").transform();
        ads->coinPrefab = engine::Ui::MakeTemplate("AdCoin", [](engine::GameObject& o) {
            o.AddComponent<engine::Rigidbody2D>();
            o.AddComponent<CollectiblesMovement>();
        });
        auto& musicObject = w.world.scene.CreateObject("Music");
        music = &musicObject.AddComponent<engine::AudioSource>();
        // The soundtrack component and the `music` pointer share one source, so a volume set in a
        // test is the one the advert silences and restores.
        musicObject.AddComponent<AudioSoundtrack>().audioSource = music;
        click = &w.world.scene.CreateObject("Click").AddComponent<engine::AudioSource>();
        w.audio->audioClick = click;
        w.player().objectId = "abcdef";
    }
    void TearDown() override { engine::AdvertService::Set(nullptr); }
    // The network the advert needs, as a configured local server gives it.
    void Online() {
        engine::GameConfig c;
        c.playersUrl = "http://127.0.0.1:1/parse/classes/Player";
        c.statisticsUrl = "http://127.0.0.1:1/parse/classes/Statistics";
        engine::Platform::Provide(c);
        // The URLs alone are not enough: the forced-off switch has to be cleared, and since they
        // point at this machine, loopback has to count as a network.
        engine::Platform::device().SetNetworkForcedOff(false);
        engine::Platform::device().SetLoopbackCounts(true);
    }
    void Watch() {
        ads->ShowAdvert();
        w.Step(70);  // the test advert's second passes: the reward is earned
    }
};

TEST_F(AdsFixture, EachClaimedAdvertPaysTwoHundredPlusTheAdvertsBefore) {
    Online();
    w.Step();
    // The first claim comes with no adverts watched and pays 200 + 0; it raises watchedAds to 1,
    // so the second pays 200 + 1.
    for (int expected : {200, 201}) {
        int before = w.player().money;
        ASSERT_TRUE(ads->CheckAdvertStatus());  // as the advert button's offer asks
        Watch();
        EXPECT_TRUE(claim->activeSelf());
        ads->ClaimAdReward();
        EXPECT_FALSE(claim->activeSelf());
        // This wait ends at the first rise in money, which may be only part of the pay. The 30
        // steps after it let the rest arrive before the exact sum is compared.
        w.StepUntil([&] { return w.player().money > before; }, 600);
        w.Step(30);
        EXPECT_EQ(w.player().money - before, expected);
    }
    EXPECT_EQ(w.player().watchedAds, 2);
    // The rule the balance keeps: a reward has to raise moneyTotal by the same amount as money, or
    // the two sides drift apart.
    EXPECT_EQ(w.player().money, w.player().moneyTotal - w.player().moneySpent);
}

TEST_F(AdsFixture, MusicTheyTurnedOffStaysOffThroughAnAdvert) {
    engine::Platform::store().SetInt("settings_music", 1);
    // Starting from zero shows that the advert puts back the volume it found; restoring a fixed
    // level would make the music audible. The volume is read after the advert and again after the
    // claim, as either could restore it.
    music->volume = 0;
    w.Step();
    Watch();
    EXPECT_EQ(music->volume, 0.0f);
    ads->ClaimAdReward();
    EXPECT_EQ(music->volume, 0.0f);
}

TEST_F(AdsFixture, SoundIsSilencedWhileTheAdvertPlaysAndRestoredAfter) {
    music->volume = 0.5f;
    w.Step();
    ads->ShowAdvert();
    // Read with no step in between, so the silence has to be in force when ShowAdvert returns.
    EXPECT_EQ(music->volume, 0.0f);
    EXPECT_FALSE(w.audio->isEnabled);
    w.Step(10);
    // Closed before the end: no reward, the sound back.
    engine::GameObject* overlay = w.world.scene.Find(engine::TestAdvertService::kOverlayName);
    ASSERT_NE(overlay, nullptr);
    engine::Transform* close = overlay->transform().Find(engine::TestAdvertService::kCloseButtonName);
    ASSERT_NE(close, nullptr);
    // Only 10 steps have passed and the advert needs a full second, so this click ends it
    // unearned. The sound has to be back as soon as the click returns.
    close->gameObject().GetComponent<engine::Button>()->Click();
    EXPECT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(w.audio->isEnabled);
    EXPECT_FALSE(claim->activeSelf());
}

// The test advert speaks the player's language, as every word the player reads does.
TEST_F(AdsFixture, TheTestAdvertsWordsAreThoseOfTheChosenLanguage) {
    w.language->SetLang("de");
    w.Step();
    ads->ShowAdvert();
    engine::GameObject* overlay = w.world.scene.Find(engine::TestAdvertService::kOverlayName);
    ASSERT_NE(overlay, nullptr);
    auto words = [&](const char* path) {
        engine::Transform* t = overlay->transform().Find(path);
        // A path that leads nowhere gives "(none)", so a renamed child fails the comparison with a
        // readable text and is not dereferenced.
        return t ? t->gameObject().GetComponent<engine::Text>()->text() : std::string("(none)");
    };
    EXPECT_EQ(words("Title"), "Testwerbung");
    EXPECT_EQ(words("Note"), "Hier würde eine Werbung mit Belohnung laufen.");
    EXPECT_EQ(words("ButtonCloseAdvert/Text"), "Schließen");
    // Once the second has run out, the countdown's text gives way to the message that the reward
    // is earned.
    w.Step(70);
    EXPECT_EQ(words("Countdown"), "Belohnung erhalten");
}

TEST_F(AdsFixture, FailuresToLoadOrShowRestoreTheSoundAndCloseTheWindow) {
    music->volume = 0.5f;
    // The advert fails at the showing, after the sound may already have been silenced. ShowAdvert
    // has to undo that before it returns, and leave no overlay behind.
    service->options().failShow = true;
    w.Step();
    ads->ShowAdvert();
    EXPECT_EQ(music->volume, 0.5f);
    EXPECT_TRUE(w.audio->isEnabled);
    EXPECT_EQ(w.world.scene.Find(engine::TestAdvertService::kOverlayName), nullptr);
    service->options().failLoad = true;
    // With the network present, the refusal below can only come from the advert itself and not
    // from being offline.
    Online();
    EXPECT_FALSE(ads->CheckAdvertStatus());
    EXPECT_FALSE(claim->activeSelf());
}

TEST_F(AdsFixture, TheButtonSlidesInOnlyWhenAnAdvertIsReadyAndEndsExactlyInPlace) {
    w.Step();
    ads->ShowAdButton();  // no network: no advert offer
    w.Step(60);
    EXPECT_EQ(ads->buttonAd->transform().localPosition(), engine::Vector3(-170, -155, 0));
    Online();
    ads->ShowAdButton();
    w.Step(240);
    // A spring by itself only comes near its target, so exact equality requires the slide to
    // finish by setting the end position. The 240 steps give it time to get there.
    EXPECT_EQ(ads->buttonAd->transform().localPosition(), engine::Vector3(-100, -155, 0));
    ads->HideButton();
    w.Step(60);
    EXPECT_EQ(ads->buttonAd->transform().localPosition(), engine::Vector3(-170, -155, 0));
}

TEST(AdsSpring, StepsTowardTheTargetWithoutPassingIt) {
    Vector2 v{0, 0};
    Vector2 p{-170, -155};
    // One velocity variable goes through all the steps, since the spring carries its speed from
    // one to the next. The loop ends within 0.1 of the target or after 600 steps, and the check
    // after it fails if the steps ran out first.
    for (int i = 0; i < 600 && Vector2::Distance(p, {-100, -155}) > 0.1f; ++i) {
        Vector2 next = Ads::SpringStep(p, {-100, -155}, v, 0.5f, 1.0f / 60);
        EXPECT_LE(next.x, -100.0f);
        // Together with the line above this keeps x rising from -170 to -100: no overshoot and no
        // swing back.
        EXPECT_GE(next.x, p.x);
        p = next;
    }
    EXPECT_NEAR(p.x, -100, 0.1f);
}

}  // namespace
}  // namespace floemark
