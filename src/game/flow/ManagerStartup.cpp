// The start-up routine that runs at every load of the scene.
#include <charconv>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Audio.h"
#include "game/backend/Parse.h"
#include "game/backend/VersionAnswer.h"
#include "game/flow/Manager.h"
#include "game/graphics/MapGenerator.h"
#include "game/localisation/Language.h"
#include "game/profile/Global.h"
#include "game/progression/Ads.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/WindowsSystem.h"

namespace floemark {

namespace {
// The reason the record keeps, in the server's words; the one the game gives is shown in
// the chosen language.
constexpr std::string_view kMoneyHack = "Money hack";
}  // namespace

std::string Manager::BanReasonText(const std::string& reason) {
    return reason == kMoneyHack ? Language::Text("banned_moneyhack") : reason;
}

engine::Routine Manager::StartUpRoutine() {
    // 1. The screens' first state.
    if (UIBanned) UIBanned->SetActive(false);
    if (engine::GameObject* engineSound = scene().Find("AudioSpaceshipEngine"))
        shipAudioEngine = engineSound->GetComponent<engine::AudioSource>();
    if (canvasLoading) canvasLoading->gameObject().SetActive(true);
    if (windowUpdateGame) windowUpdateGame->SetActive(false);
    if (tutorial_CanvasSelectLanguage) tutorial_CanvasSelectLanguage->gameObject().SetActive(false);
    if (tutorial_CanvasAcceptPolicy) tutorial_CanvasAcceptPolicy->gameObject().SetActive(false);

    // 2. The requirement state of a fresh run.
    reqValues.assign(reqObject.size(), 0);
    reqValuesFake.assign(reqObject.size(), 0);
    _reqEnabled.assign(reqObject.size(), false);
    overLoseTimes = 0;

    // 3. Cached parts.
    if (fuelBar) {
        _fuelBarRect = dynamic_cast<engine::RectTransform*>(&fuelBar->transform());
        _fuelBarImage = fuelBar->GetComponent<engine::Image>();
    }
    mapGen = GetComponent<MapGenerator>();

    // 4. The menu's layers.
    if (canvasGame) canvasGame->gameObject().SetActive(false);
    if (canvasPanelInfo) canvasPanelInfo->gameObject().SetActive(true);
    if (canvasMenu) canvasMenu->gameObject().SetActive(true);
    if (canvasTutorial) canvasTutorial->gameObject().SetActive(true);
    if (windowEndGame) windowEndGame->SetActive(false);
    if (Tutorial::Instance) Tutorial::Instance->DisableAllTutorials();

    // 5. A device that never made a player: the first-run tutorial takes over.
    if (!engine::Platform::store().HasKey(Global::kIntroKey)) {
        for (const GroupRef* g : {&canvasGame, &canvasMenu, &canvasPanelInfo, &canvasAlwaysActive})
            if (*g) (*g)->gameObject().SetActive(false);
        for (const GroupRef* g : {&canvasTutorial, &tutorial_CanvasSelectLanguage, &tutorial_CanvasAcceptPolicy})
            if (*g) (*g)->gameObject().SetActive(true);
        StartRoutine(StartTutorialRoutine());
        co_return;
    }

    // 6. A returning player: the tutorial's bodies and targets go.
    for (engine::GameObject* ship : scene().FindGameObjectsWithTag("Spaceship")) {
        if (auto* body = ship->GetComponent<engine::Rigidbody2D>()) scene().Destroy(body);
        if (auto* circle = ship->GetComponent<engine::CircleCollider2D>()) scene().Destroy(circle);
    }
    for (const char* tag : {"Target", "TargetIce"})
        for (engine::GameObject* t : scene().FindGameObjectsWithTag(tag)) t->SetActive(false);
    Global* g = Global::Instance;
    // The newest version is asked for now, beside the profile's look-up, so that a server
    // that keeps silent holds the start once, not twice.
    _versionAnswer = Parse::GetVersion();
    g->Load();

    // 7.
    co_await engine::Until([g] { return g->isLoaded; });
    Global::Player& p = *g->player;

    // 8.
    if (Language::Instance) Language::Instance->SetLang(p.lang);

    // 9. The coin counters must agree, or the profile is banned.
    if (static_cast<long long>(p.moneyTotal) - p.moneySpent == p.money) {
        p.bannedReason.clear();
        p.isBanned = false;
        g->SavePlayer(false);
    } else {
        p.bannedReason = kMoneyHack;
        p.isBanned = true;
        g->SavePlayer(false);
        if (AudioSoundtrack::Instance) AudioSoundtrack::Instance->SetVolume(0);
    }

    // 10. Menu buttons the level does not open yet are covered.
    auto gate = [this](const GameObjectRef& button) {
        if (!button) return;
        if (auto* b = button->GetComponent<engine::Button>()) b->SetEnabled(false);
        engine::GameObject& cover = scene().Instantiate(prefab_buttonGrayed, &button->transform());
        cover.transform().SetLocalPosition({0, 0, 0});
        cover.transform().SetLocalRotation(0);
        if (auto* from = dynamic_cast<engine::RectTransform*>(&button->transform()))
            if (auto* to = dynamic_cast<engine::RectTransform*>(&cover.transform())) to->SetSize(from->size());
    };
    if (p.level < 20) gate(buttonLeaderboardEndless);
    if (p.level < 50) gate(buttonBuySpaceship);

    // 11.
    fuelCurrent = fuelMax;
    if (textPanelInfo) textPanelInfo->SetText(Language::Text("menu_selectmission"));
    if (moneyText) moneyText->SetText(Global::FormatNumber(p.money));

    // 12. A banned profile goes no further.
    if (p.isBanned) {
        if (UIBanned) UIBanned->SetActive(true);
        if (TextBanned) TextBanned->SetText(Language::Text("banned_info") + BanReasonText(p.bannedReason));
        startFinished = true;
        co_return;
    }

    // 13. An outdated build stops behind the closed doors.
    CheckIsGameUpdated();
    co_await engine::Until([this] { return isUpdated; });

    // 14.
    if (LoadingScreen::Instance) {
        LoadingScreen::Instance->Open();
        co_await engine::Until([] { return !LoadingScreen::Instance || LoadingScreen::Instance->isOpen; });
    }

    // 15. The menu is live.
    if (Tutorial::Instance) Tutorial::Instance->CheckSwitchTutorial();
    if (Ads::Instance) Ads::Instance->ShowAdButton();
    // A stored profile that could not be read: the player learns why the game starts anew.
    if (g->isProfileDamaged && windowInformation) {
        windowInformation->WindowChangeState();
        if (auto* info = windowInformation->GetComponent<WindowInfo>())
            info->Set(Language::Text("info_profiledamaged"));
    }
    startFinished = true;
}

void Manager::CheckIsGameUpdated() { StartRoutine(CheckIsGameUpdatedRoutine()); }

int Manager::OwnVersion() {
    if (ownVersionForTests) return *ownVersionForTests;
    // Stays 0 if the version text does not begin with a number. from_chars stops at the first
    // character that is not a digit, so "12.3" counts as 12.
    int own = 0;
    std::string v = engine::Device::versionString();
    std::from_chars(v.data(), v.data() + v.size(), own);
    return own;
}

engine::Routine Manager::CheckIsGameUpdatedRoutine() {
    const int own = OwnVersion();
    engine::Task<std::string> asked = _versionAnswer ? std::move(*_versionAnswer) : Parse::GetVersion();
    _versionAnswer.reset();
    std::string answer = co_await asked;
    int server = 0;
    std::optional<int> announced = answer == "[]" ? std::nullopt : ReadServerVersion(answer);
    if (announced) {
        server = *announced;
        engine::Platform::store().SetInt("version", server);
        engine::Platform::store().Save();
    } else {
        // No answer (or one of another shape): the last version the server announced.
        server = engine::Platform::store().GetInt("version");
    }
    if (own >= server) {
        isUpdated = true;
    } else if (windowUpdateGame) {
        windowUpdateGame->SetActive(true);
    }
}

void Manager::ExitUpdateGame() {
    // The store's page of this game, by the package id of the build's configuration.
    const std::string& id = engine::Platform::config().packageId;
    if (!id.empty()) engine::Platform::links().Open("market://details?id=" + engine::Http::EncodeComponent(id));
    else engine::Console::Warn("no package id is configured: the store page cannot be opened");
    // The game quits whether or not the store page could be opened.
    engine::Application::Quit();
}

}  // namespace floemark
