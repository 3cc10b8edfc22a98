// The first run's own content: the language screen, the privacy policy, the intro story
// on its dark backdrop, the name window, the arrows that point at the two ships, and the
// steering lesson's targets in the world. The astronaut who speaks through all of it is
// the overlays' (BuildOverlays).
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/GameConfig.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "game/audio/Audio.h"
#include "game/flight/SpaceshipController.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/profile/Global.h"
#include "game/tutorial/Tutorial.h"
#include "game/tutorial/TutorialTarget.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/OpenWebsite.h"
#include "game/ui/ShowTypedText.h"
#include "scene/ControlNames.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

using engine::Color;
using engine::GameObject;
using engine::Ui;
using engine::Vector2;
using engine::Vector3;
using kit::Look;

namespace {

// ---- small helpers of the first run's screens ------------------------------------------

// Lays the policy's text out one line per paragraph, in the active language (English
// until one is chosen), as the line breaks of its text divide it. Without a page to open,
// the third line, which sends the player to the button below, says there is none.
class PolicyLines : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> lines;
    bool hasPage = true;

    void LateUpdate() override {
        const std::string words = Words("policy_info");
        const std::string noPage = hasPage ? std::string() : Words("policy_nopage");
        if (words + noPage == shown_) return;
        shown_ = words + noPage;
        size_t from = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t end = std::min(words.find('\n', from), words.size());
            std::string line = from < words.size() ? words.substr(from, end - from) : std::string();
            if (i == 2 && !hasPage) line = noPage;
            if (lines[i]) lines[i]->SetText(line);
            from = end + 1;
        }
    }

private:
    static std::string Words(std::string_view key) {
        const std::string* active = Language::isSet ? Language::Find(key) : nullptr;
        return active ? *active : kit::TextOf(key);
    }
    std::string shown_;
};

// Keeps an interface element over a world object, `offset` world units away from it.
class StayBeside : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    Vector3 offset;

    void LateUpdate() override {
        if (target) transform().SetPosition(target->position() + offset);
    }
};

// ---- the scene --------------------------------------------------------------------------

// Drawing orders: the doors (200) open onto the language screen, which fades away over the
// policy; both lie under the dialogs (from 130), so the exit question shows over them,
// and under the hints' layer (150), where the intro and the arrows live.
constexpr int kLanguageOrder = draw_order::kLanguage;
constexpr int kPolicyOrder = draw_order::kPolicy;
// The targets sit in the world under the rig (tether 20, ships 21) and over the rocks.
constexpr int kTargetOrder = 15;

// The lesson's layout, in world units. The ships' middles fly up and down at about x = -0.95
// and +0.95, outside the tether's ends (their follow points stay within 1.5 of the middle,
// and the flight world hangs each ship outside its end), and start level at 0, so no target sits
// there: each zone has one high and one low target, at other heights than the other
// zone's, so both fingers must move, separately. The ice hangs on the tether between the
// ships and slides toward the lower one; its targets lie on the tether's path, one on the
// left half high up and one on the right half low down, so it has to be slid both ways
// and held there. Ice targets stay more than a ship's reach from the ships.
constexpr std::array<Vector2, 4> kShipTargets{{{-0.95f, 0.95f}, {-0.95f, -1.05f}, {0.95f, -0.75f}, {0.95f, 1.25f}}};
constexpr std::array<Vector2, 2> kIceTargets{{{-0.45f, 0.6f}, {0.45f, -0.7f}}};
constexpr float kShipTargetRadius = 0.18f;  // inside the ring's 0.48 units
constexpr float kIceTargetRadius = 0.14f;   // the ice's middle must come well inside the frame
constexpr float kShipRadius = 0.12f;        // the lesson's circle on a ship that has none

std::shared_ptr<engine::Sprite> Picture(const Art& art) { return kit::SpriteOf(art); }

engine::Image& Backdrop(engine::Transform& parent, std::string name, Color colour) {
    engine::Image& image = Ui::CreateImage(parent, std::move(name), {0, 0}, colour);
    Ui::Rect(image).StretchToParent();
    return image;
}

engine::Image& Logo(engine::Transform& parent) {
    engine::Image& logo = Ui::CreateImage(parent, "Logo", {0, 0}, Color::White(), Look::Get().logo);
    logo.SetNativeSize();
    logo.SetRaycastTarget(false);
    Ui::Rect(logo).SetAnchoredPosition({0, 176});
    return logo;
}

engine::CanvasGroup& Screen(SceneParts& parts, std::string name, int order) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, std::move(name), order);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    // Over the flight scene, which the screens hide: the lesson's targets wait there.
    Backdrop(canvas.transform(), "Backdrop", Look::ink);
    Logo(canvas.transform());
    return group;
}

// One button per language, in the order of the language window, with the language's own
// name (translated ones carry the "•" that lang_info explains); the confirm button below.
void BuildLanguageScreen(SceneParts& parts) {
    engine::CanvasGroup& group = Screen(parts, "tutorial_CanvasSelectLanguage", kLanguageOrder);
    engine::Transform& root = group.transform();
    auto& choice = group.gameObject().AddComponent<kit::LanguageChoice>();

    engine::Image& panel = kit::MakePanel(root, "Languages", {236, 186});
    Ui::Rect(panel).SetAnchoredPosition({0, 26});
    const auto codes = LanguageTables::Codes();
    for (size_t i = 0; i < codes.size(); ++i) {
        const std::string code(codes[i]);
        const float x = i % 2 == 0 ? -55.0f : 55.0f;
        const float y = 62.0f - 28.0f * static_cast<float>(i / 2);
        engine::Button& b = kit::MakeButton(panel.transform(), "Language_" + code, "", {104, 24}, [code] {
            if (Language::Instance) Language::Instance->SetLang(code);
        });
        Ui::Rect(b).SetAnchoredPosition({x, y});
        if (engine::Transform* label = b.transform().Find("Text"))
            label->gameObject().GetComponent<engine::Text>()->SetText(std::string(LanguageTables::DisplayName(code)));
        choice.Add(code, b);
    }
    engine::Text& info = kit::MakeText(panel.transform(), "lang_info", "lang_info", {216, 56});
    Ui::Rect(info).SetAnchoredPosition({0, -58});

    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    engine::Button& confirm = kit::MakeButton(root, controls::kLanguageConfirm, "", {64, 28}, [manager] {
        if (manager) manager->LanguageSelected();
    });
    Ui::Rect(confirm).SetAnchoredPosition({0, -110});
    engine::Image& play =
        Ui::CreateImage(confirm.transform(), "Play", {0, 0}, Color::White(), Picture(GameArt::Get().Icons().play));
    play.SetNativeSize();
    play.SetRaycastTarget(false);
    Ui::Rect(play).SetAnchoredPosition({0, 1});

    m.tutorial_CanvasSelectLanguage = &group;
}

// The privacy page is https:// + the configured host + /privacy-policy; a build without a
// host shows the link disabled.
std::string PrivacyPage() {
    const std::string& host = engine::Platform::config().privacyHost;
    return host.empty() ? std::string() : "https://" + host + "/privacy-policy";
}

void BuildPolicyScreen(SceneParts& parts) {
    engine::CanvasGroup& group = Screen(parts, "tutorial_CanvasAcceptPolicy", kPolicyOrder);
    engine::Transform& root = group.transform();

    engine::Image& panel = kit::TitledPanel(root, "Policy", "policy_title", {236, 262});
    Ui::Rect(panel).SetAnchoredPosition({0, 4});
    // Its four lines, each a paragraph of its own, from the top down.
    auto& lines = panel.gameObject().AddComponent<PolicyLines>();
    for (int i = 0; i < 4; ++i) {
        engine::Text& line = kit::MakeText(panel.transform(), "policy_info" + std::to_string(i + 1), "", {212, 40},
                                           Look::kBody, engine::TextAnchor::UpperCenter);
        Ui::Rect(line).SetAnchoredPosition({0, 80.0f - 44.0f * static_cast<float>(i)});
        lines.lines.emplace_back(&line);
    }

    engine::Button& link =
        kit::MakeButton(panel.transform(), "PolicyLink", "settings_policy", {150, 22}, {}, kit::ButtonStyle::Quiet);
    Ui::Rect(link).SetAnchoredPosition({0, -108});
    auto& site = link.gameObject().AddComponent<OpenWebsite>();
    site.url = PrivacyPage();
    engine::Ref<OpenWebsite> open(&site);
    link.onClick.AddListener([open] {
        if (open) open->OpenUrl();
    });
    // Without a host there is no page: no button that does nothing, and the text says so.
    link.gameObject().SetActive(!site.url.empty());
    lines.hasPage = !site.url.empty();

    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    engine::Button& accept = kit::MakeButton(root, controls::kPolicyAccept, "policy_accept", {110, 28}, [manager] {
        if (manager) manager->PolicyAccepted();
    });
    Ui::Rect(accept).SetAnchoredPosition({0, -160});

    m.tutorial_CanvasAcceptPolicy = &group;
}

// On hint 0's layer: the intro's backdrop and story, the arrows at the ships, and a
// full-screen catcher that the first run keeps hidden.
void BuildIntroAndArrows(SceneParts& parts) {
    Manager& m = *parts.manager;
    engine::CanvasGroup* layer =
        parts.tutorial && !parts.tutorial->tutorialCanvas.empty() ? parts.tutorial->tutorialCanvas[0].Get() : nullptr;
    if (!layer) return;
    engine::Transform& root = layer->transform();

    // The script fades both to the backdrop's own dark grey; neither takes a tap.
    engine::Image& backdrop = Backdrop(root, "tutorial0_IntroBackground", {0.05f, 0.05f, 0.05f, 1});
    backdrop.SetRaycastTarget(false);
    m.tutorial0_IntroBackground = &backdrop.gameObject();
    // Typed from the top down, so the lines above stay where they are.
    engine::Text& story =
        kit::MakeText(root, "tutorial0_IntroText", "", {234, 280}, Look::kBody, engine::TextAnchor::UpperCenter);
    Ui::Rect(story).SetAnchoredPosition({0, -10});
    story.SetLineSpacing(1.15f);
    auto& typed = story.gameObject().AddComponent<ShowTypedText>();
    typed.text = &story;
    m.tutorial0_IntroText = &story.gameObject();

    // Beside each ship, on the outside where its finger goes, following it up and down.
    const auto arrowPicture = Picture(GameArt::Get().Interface().dragArrow);
    auto arrow = [&](const char* name, const engine::Ref<engine::Transform>& ship, float side) -> GameObject* {
        engine::Image& image = Ui::CreateImage(root, name, {0, 0}, Color::White(), arrowPicture);
        image.SetNativeSize();
        image.SetRaycastTarget(false);
        auto& beside = image.gameObject().AddComponent<StayBeside>();
        beside.target = ship;
        beside.offset = {side * 0.37f, 0, 0};  // just outside the ship, inside a 9:20 phone's edge
        return &image.gameObject();
    };
    SpaceshipController* rig = parts.rig;
    m.tutorial0_ArrowShipLeft = arrow("tutorial0_ArrowShipLeft", rig ? rig->shipLeft : nullptr, -1);
    m.tutorial0_ArrowShipRight = arrow("tutorial0_ArrowShipRight", rig ? rig->shipRight : nullptr, 1);

    engine::Image& catcher = Backdrop(root, "tutorial_buttonFullscreenContinue", Color(0, 0, 0, 0));
    auto& button = catcher.gameObject().AddComponent<engine::Button>();
    button.SetTargetGraphic(&catcher);
    catcher.gameObject().SetActive(false);
    m.tutorial_buttonFullscreenContinue = &catcher.gameObject();
}

// Above the rig, clear of the astronaut's speech at the bottom. Enter confirms too; a name
// that is refused sounds wrong and lights the rule up.
void BuildNameWindow(SceneParts& parts) {
    if (!parts.windowLayer) return;
    Manager& m = *parts.manager;
    engine::Ref<Manager> manager(&m);
    // The rule's text is made inside the window, after the window's button.
    auto rule = std::make_shared<engine::Ref<engine::Text>>();
    auto insert = [manager, rule] {
        if (!manager) return;
        manager->TutorialNameInsert();
        if (manager->tutorial0_NameInserted) return;
        Audio::Get().PlayWrong();
        if (*rule) (*rule)->SetColor(Look::amber);
    };
    engine::GameObject& place = Ui::CreateObject(*parts.windowLayer, "tutorial0_NamePlace");
    Ui::Rect(place).SetAnchoredPosition({0, 116});
    kit::Window w = kit::BuildWindow(place.transform(), {.name = "tutorial0_WindowName",
                                                         .titleKey = "tutorial0_nametitle",
                                                         .size = {224, 96},
                                                         .buttonKey = "tutorial0_namebutton",
                                                         .onButton = insert,
                                                         .canBeClosedByESC = false});
    engine::Text& info = kit::MakeText(*w.content, "tutorial0_nameinfo", "tutorial0_nameinfo", {200, 24});
    Ui::Rect(info).SetAnchoredPosition({0, 14});
    *rule = &info;
    // It takes no more than the longest name while the player types; 20 wide letters fill
    // about half the field.
    engine::InputField& field =
        Ui::CreateInputField(*w.content, controls::kNameInputField, {176, 22}, "", Manager::kNameLongest);
    auto* face = field.gameObject().GetComponent<engine::Image>();
    face->SetSprite(Picture(GameArt::Get().Interface().inputField));
    face->SetType(engine::ImageType::Sliced);
    face->SetColor(Color::White());
    if (engine::Text* text = field.textComponent()) {
        text->SetColor(Look::text);
        Ui::Rect(*text).SetSizeDelta({-12, 0});
    }
    Ui::Rect(field).SetAnchoredPosition({0, -14});
    field.onSubmit.AddListener([insert](const std::string&) { insert(); });
    m.tutorial0_WindowName = w.object;
    m.tutorial0_NameInputField = &field;
}

// The targets wait in the world from the start: the first run gathers them by their tags
// and hides them until the lesson, a normal start hides them at once. Each is a trigger on
// a body of its own that nothing pushes, so the ships and the ice (bodies the rig places
// each frame) meet it without being shoved by it.
void BuildTargets(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    GameObject& holder = scene.CreateObject("TutorialTargets");
    auto target = [&](const char* tag, int n, const Art& art, Vector2 at, float radius) {
        GameObject& o = scene.CreateObject(tag + std::to_string(n), &holder.transform());
        o.SetTag(tag);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::SpriteRenderer>(Picture(art)).SetSortingOrder(kTargetOrder);
        o.AddComponent<engine::Rigidbody2D>().SetFreezeRotation(true);
        auto& circle = o.AddComponent<engine::CircleCollider2D>();
        circle.SetRadius(radius);
        circle.SetTrigger(true);
        o.AddComponent<TutorialTarget>();
    };
    int n = 0;
    for (Vector2 at : kShipTargets) target("Target", ++n, GameArt::Get().Target(), at, kShipTargetRadius);
    n = 0;
    for (Vector2 at : kIceTargets) target("TargetIce", ++n, GameArt::Get().TargetIce(), at, kIceTargetRadius);

    // The ships need a body and a circle for the targets alone (the start-up and the
    // lesson's end remove both). They stay kinematic, as the rig places them: a dynamic
    // ship would be shoved by whatever its circle meets.
    if (!parts.rig) return;
    for (const engine::Ref<engine::Transform>& t : {parts.rig->shipLeft, parts.rig->shipRight}) {
        if (!t) continue;
        GameObject& ship = t->gameObject();
        if (!ship.GetComponent<engine::Rigidbody2D>())
            ship.AddComponent<engine::Rigidbody2D>().SetBodyType(engine::RigidbodyType2D::Kinematic);
        if (!ship.GetComponent<engine::CircleCollider2D>())
            ship.AddComponent<engine::CircleCollider2D>().SetRadius(kShipRadius);
    }
}

}  // namespace

void BuildFirstRun(SceneParts& parts) {
    engine::Scene::BuildScope scope(parts.scene);
    BuildLanguageScreen(parts);
    BuildPolicyScreen(parts);
    BuildIntroAndArrows(parts);
    BuildNameWindow(parts);
    BuildTargets(parts);
}

}  // namespace floemark
