// The settings window with its three switches, the language window, the about window and
// the privacy link; the advert window and the advert button that slides into the menu.
#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/flight/CollectiblesMovement.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/progression/Ads.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/Settings.h"
#include "game/ui/WindowsSystem.h"
#include "scene/ControlNames.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

using engine::Ui;
using engine::Vector2;

namespace {

// Offsets count from the control's anchor, and positive y is up: in the language window the title
// stands at 160 and the close button at -160.
void Place(engine::Component& c, Vector2 at) { Ui::Rect(c).SetAnchoredPosition(at); }

// The full-screen language window: one button per language and a close button.
engine::CanvasGroup& BuildLanguageWindow(SceneParts& parts, Settings& settings) {
    engine::Canvas& canvas =
        Ui::CreateCanvas(parts.scene, "WindowLanguage", draw_order::kLanguageWindow, parts.windowLayer);
    // This group is what the function returns. The caller hides its object and stores it in
    // settings.WindowLanguage, so the backdrop and the panel below it come and go as one.
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    // The size of zero is only a start, since the next line stretches the image over its parent.
    // At 0.92 alpha the screen beneath still shows through faintly.
    engine::Image& backdrop = Ui::CreateImage(canvas.transform(), "Backdrop", {0, 0}, kit::Look::ink.WithAlpha(0.92f));
    Ui::Rect(backdrop).StretchToParent();
    // The title, eight languages, the note on the marked ones and the way back, each
    // clear of the next.
    engine::Image& panel = kit::MakePanel(canvas.transform(), "Panel", {220, 366});
    // The language in force is marked.
    auto& choice = panel.gameObject().AddComponent<kit::LanguageChoice>();
    Place(kit::MakeText(panel.transform(), "Title", "settings_language", {200, 20}, kit::Look::kTitle), {0, 160});
    const auto codes = LanguageTables::Codes();
    // Rows are 27 apart and 22 high, which leaves gaps of 5. The first stands at 126 and the
    // eighth at 126 - 7 * 27 = -63, with its lower edge at -74; the note below begins at -92. A
    // ninth row at -90 would reach down to -101 and run into the note, so another language needs
    // the layout moved.
    for (size_t i = 0; i < codes.size(); ++i) {
        // An owned string, because the press handler captures it by value and runs long after this
        // loop has ended.
        std::string code(codes[i]);
        engine::Button& b = kit::MakeButton(panel.transform(), "ButtonLanguage_" + code, "", {180, 22}, [code] {
            if (Language::Instance) Language::Instance->SetLang(code);
        });
        // The button is made with an empty key and its label filled directly, as a language's
        // display name comes from the tables by its code and not from a text key.
        if (auto* label = b.GetComponentInChildren<engine::Text>(true))
            label->SetText(std::string(LanguageTables::DisplayName(code)));
        Place(b, {0, 126 - 27.0f * static_cast<float>(i)});
        choice.Add(code, b);
    }
    Place(kit::MakeText(panel.transform(), "LanguageInfo", "lang_info", {200, 44}), {0, -114});
    // The handler holds a Ref and tests it on each press, so a press does nothing if the settings
    // component is no longer there.
    engine::Ref<Settings> s = &settings;
    engine::Button& close = kit::MakeButton(
        panel.transform(), controls::kLanguageClose, "menu_no", {60, 20},
        [s] {
            if (s) s->CloseLanguageWindow();
        },
        kit::ButtonStyle::Quiet);
    Place(close, {0, -160});
    // The button starts with the key menu_no and is switched to settings_title here, so its label
    // names the window the player goes back to.
    if (auto* label = close.GetComponentInChildren<engine::Text>(true)) kit::SetTextKey(*label, "settings_title");
    return group;
}

void BuildSettings(SceneParts& parts) {
    // parts.game and parts.windowLayer are used without a test, so both must be set before this
    // runs.
    Settings& settings = parts.game->AddComponent<Settings>();
    engine::Ref<Settings> s = &settings;

    kit::Window w = kit::BuildWindow(
        *parts.windowLayer,
        {.name = "WindowSettings", .titleKey = "settings_title", .size = {230, 220}, .closeCross = true});
    // Builds one switch and ties it to a Settings method given as a member pointer. The helper
    // borrows this function's locals by reference and is called only here, while the listener it
    // adds outlives the call and so copies s and changed. The switch's new value is not passed on,
    // as the methods take no argument.
    auto toggle = [&](const char* name, const char* key, float y, void (Settings::*changed)()) {
        engine::Toggle& t = kit::MakeToggle(*w.content, name, key, {190, 18});
        Place(t, {0, y});
        t.onValueChanged.AddListener(settings, [s, changed](bool) {
            if (s) (s.Get()->*changed)();
        });
        return &t;
    };
    // The returned pointers give Settings its hold on the switches. Rows are 24 apart and 18 high,
    // so 70, 46 and 22 leave gaps of 6.
    settings.toggleMusic = toggle("ToggleMusic", "settings_disablemusic", 70, &Settings::OnValueChangedMusic);
    settings.toggleSFX = toggle("ToggleSFX", "settings_disablesfx", 46, &Settings::OnValueChangedSFX);
    settings.toggleColorblind =
        toggle("ToggleColorblind", "settings_colorblind", 22, &Settings::OnValueChangedColorblind);
    // The three buttons stand 28 apart at -12, -40 and -68; being 22 high, they keep the same gap
    // of 6 as the switches.
    Place(kit::MakeButton(*w.content, "ButtonLanguage", "settings_language", {170, 22},
                          [s] {
                              if (s) s->OpenLanguageWindow();
                          }),
          {0, -12});
    Place(kit::MakeButton(*w.content, "ButtonCredits", "settings_credits", {170, 22},
                          [s] {
                              if (s) s->OpenCreditsWindow();
                          }),
          {0, -40});
    engine::Button& privacy = kit::MakeButton(*w.content, "ButtonPrivacy", "settings_policy", {170, 22}, [s] {
        if (s) s->OpenPrivacy();
    });
    Place(privacy, {0, -68});
    // Without a configured host there is no page to open: the button says so.
    kit::AddWhyNot(
        privacy, "settings_policyunavailable", [] { return !Settings::PrivacyUrl().empty(); }, true);

    // Opened over the settings, it covers them whole, title bar and cross too.
    kit::Window credits = kit::BuildWindow(*parts.windowLayer, {.name = "WindowCredits",
                                                                .titleKey = "settings_credits",
                                                                .size = {240, 250},
                                                                .closeCross = true,
                                                                .canCloseOtherWindows = false});
    Place(kit::MakeText(*credits.content, "CreditsName", "menu_gamename", {200, 20}, kit::Look::kTitle), {0, 80});
    engine::Text& about = kit::MakeText(*credits.content, "CreditsText", "settings_madewith", {200, 56});
    about.SetFont(engine::Font::Sans());
    Place(about, {0, 32});
    // The call for translators and the address it names, only where players can write to.
    const std::string& contact = engine::Platform::config().contactEmail;
    engine::Text& translate = kit::MakeText(*credits.content, "CreditsTranslate", "settings_infolang", {200, 50});
    Place(translate, {0, -28});
    engine::Text& address = kit::MakeText(*credits.content, "CreditsContact", "", {200, 14});
    address.SetText(contact);
    address.SetColor(kit::Look::amber);
    Place(address, {0, -64});
    // Both texts are built in either case and switched by the same test, so the call never shows
    // without its address.
    translate.gameObject().SetActive(!contact.empty());
    address.gameObject().SetActive(!contact.empty());
    settings.WindowCredits = credits.system;

    engine::CanvasGroup& language = BuildLanguageWindow(parts, settings);
    // Built hidden, since an active one would lie over the whole screen from the start.
    language.gameObject().SetActive(false);
    settings.WindowLanguage = &language;

    // The menu's gear opens the window.
    if (parts.menuSettingsSlot) {
        // Without a gear slot the window is still built, only this way into it is left out.
        engine::Ref<WindowsSystem> window = w.system;
        engine::Button& gear = kit::MakeButton(*parts.menuSettingsSlot, "ButtonSettings", "", {26, 26}, [window] {
            if (window) window->WindowChangeState();
        });
        Ui::CreateImage(gear.transform(), "Icon", {18, 18}, engine::Color::White(),
                        kit::SpriteOf(GameArt::Get().Icons().gear));
    }
}

void BuildAdverts(SceneParts& parts) {
    Ads& ads = parts.game->AddComponent<Ads>();
    engine::Ref<Ads> a = &ads;
    Manager& m = *parts.manager;

    kit::Window w = kit::BuildWindow(
        *parts.windowLayer, {.name = "WindowAdvert", .titleKey = "ad_title", .size = {200, 150}, .closeCross = true});
    // What one advert pays, over the button that starts it.
    engine::Text& reward1 = kit::MakeText(*w.content, "AdReward1", "", {120, 20}, kit::Look::kTitle);
    Place(reward1, {10, 30});
    reward1.SetColor(kit::Look::amber);
    // The number's box runs from -50 to 70 and the coin stands at -40, inside its left end, so a
    // number long enough to fill the box would meet the coin.
    Ui::Rect(Ui::CreateImage(*w.content, "AdCoin", {14, 14}, engine::Color::White(),
                             kit::SpriteOf(GameArt::Get().Icons().coin)))
        .SetAnchoredPosition({-40, 30});
    Place(kit::MakeButton(*w.content, controls::kWatchAdvert, "ad_button", {150, 22},
                          [a] {
                              if (a) a->ShowAdvert();
                          }),
          {0, -6});
    engine::Button& claim = kit::MakeButton(*w.content, controls::kClaimAdvert, "reward_claim", {150, 22}, [a] {
        if (a) a->ClaimAdReward();
    });
    Place(claim, {0, -36});
    // A child of the claim button, so hiding the button through button_claimAdReward hides the
    // amount with it.
    engine::Text& reward2 = kit::MakeText(claim.transform(), "AdReward2", "", {40, 16});
    Place(reward2, {60, 0});
    ads.WindowAdvert = w.system;
    ads.adReward1Label = &reward1;
    ads.adReward2Label = &reward2;
    ads.button_claimAdReward = &claim.gameObject();

    // The offer slides in from the menu's left edge.
    engine::Transform* slot = parts.menuAdvertSlot ? parts.menuAdvertSlot
                              : m.canvasMenu       ? &m.canvasMenu->transform()
                                                   : nullptr;
    // The slot made for the offer comes first, then the menu canvas. With neither, no offer is
    // built and buttonAd and coinPos are not set here.
    if (slot) {
        engine::Ref<WindowsSystem> window = w.system;
        engine::Button& offer = kit::MakeButton(*slot, controls::kAdvert, "ad_title", {40, 24}, [a, window] {
            if (!a || !window) return;
            // The reward is refreshed before the window changes state, so it opens with current
            // figures.
            a->RefreshAdReward();
            window->WindowChangeState();
        });
        // The offer starts at the hidden position that Ads itself holds, so a change to hiddenPos
        // moves the start along with it.
        offer.transform().SetLocalPosition({ads.hiddenPos.x, ads.hiddenPos.y, 0});
        ads.buttonAd = &offer.gameObject();
        ads.coinPos = &offer.transform();
    }
    ads.coinPrefab = Ui::MakeTemplate("AdCoin", [](engine::GameObject& o) {
        Ui::Rect(o).SetSize({14, 14});
        o.AddComponent<engine::Image>(kit::SpriteOf(GameArt::Get().Icons().coin));
        auto& body = o.AddComponent<engine::Rigidbody2D>();
        // A kinematic body is not moved by gravity or pushed by collisions, so the coin's path is
        // left to its movement component.
        body.SetBodyType(engine::RigidbodyType2D::Kinematic);
        o.AddComponent<CollectiblesMovement>().nonTarget = false;
    });
    // These two targets are read from the manager once, here, so its canvas and coin button must
    // be in place before the adverts are built.
    if (m.canvasAlwaysActive) ads.canvasActive = &m.canvasAlwaysActive->transform();
    if (m.buttonCoin) ads.targetCoin = &m.buttonCoin->transform();
}

}  // namespace

// Needs parts.game, parts.manager and parts.windowLayer to be set. The menu's slots may be null,
// so it belongs after the menu is built, or the buttons miss their places.
void BuildSettingsAndAdverts(SceneParts& parts) {
    BuildSettings(parts);
    BuildAdverts(parts);
}

}  // namespace floemark
