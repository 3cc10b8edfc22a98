// What lies over every screen: the dialog layer with the exit question and the
// information window, the feature hints with the astronaut's speech, the loading doors,
// and the templates of the grey cover and the not-unlocked label.
#include <cmath>

#include <algorithm>
#include <memory>
#include <vector>

#include "assets/GameArt.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/StoreNotice.h"
#include "game/ui/WindowsSystem.h"
#include "scene/ControlNames.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

using engine::Color;
using engine::Ui;
using engine::Vector2;
using kit::Look;

namespace {

// ---- hint pictures ----------------------------------------------------------------------

using Sprites = std::vector<std::shared_ptr<engine::Sprite>>;

Sprites Booster(int id) { return {kit::SpriteOf(GameArt::Get().Booster(id))}; }
Sprites Leaderboard() { return {kit::SpriteOf(GameArt::Get().Icons().leaderboard)}; }
Sprites Warnings() {
    Sprites out;
    for (int type = 0; type < 3; ++type) out.push_back(kit::SpriteOf(GameArt::Get().WaveWarning(type)));
    return out;
}

// ---- parts ----------------------------------------------------------------------------

void BuildExitQuestion(SceneParts& parts, engine::Transform& layer) {
    kit::Window w = kit::BuildWindow(layer, {.name = "WindowExit", .titleKey = "menu_exitgame", .size = {200, 84}});
    engine::Button& yes = kit::MakeButton(*w.content, "ButtonExitYes", "menu_yes", {72, 24}, [] {
        if (Manager::Instance) Manager::Instance->ExitGame();
    });
    engine::Ref<WindowsSystem> exit(w.system);
    engine::Button& no = kit::MakeButton(
        *w.content, "ButtonExitNo", "menu_no", {72, 24},
        [exit] {
            if (exit) exit->WindowChangeState();
        },
        kit::ButtonStyle::Quiet);
    Ui::Rect(yes).SetAnchoredPosition({-44, -2});
    Ui::Rect(no).SetAnchoredPosition({44, -2});
    parts.manager->windowExit = w.object;
}

void BuildInformation(SceneParts& parts, engine::Transform& layer) {
    // A message over whatever is open (the bonus coins over the mission window).
    kit::Window w = kit::BuildWindow(layer, {.name = "WindowInformation",
                                             .titleKey = "info_title",
                                             .size = {220, 120},
                                             .closeCross = true,
                                             .canCloseOtherWindows = false});
    engine::Text& text = kit::MakeText(*w.content, "InfoText", "", kit::ContentSize(w) - Vector2{8, 8});
    auto& info = w.object->AddComponent<WindowInfo>();
    info.infoText = &text;
    parts.manager->windowInformation = w.system;
}

struct HintLook {
    int number;
    const char* textKey;  // words on the hint's own canvas; null for none
    Sprites pictures;     // shown side by side in a frame above the pointer
    Vector2 at;           // where the pointer's tip rests until it is aimed
    bool confirm;         // waits for the player's tap
    int arrowScale = 2;   // screen pixels of the pointer's picture per its pixel
};

// Hints 2 and 4 to 11 speak through the astronaut at the bottom of the screen, so their
// pointers rest higher up until they are aimed. The pointers aimed at a button among
// others (the mission window's boosters and requirements, the menu's lower buttons) are
// small and carry no picture: the button shows what the hint is about, and the words
// around it stay readable.
std::vector<HintLook> Hints() {
    return {
        {1, "tutorial1_pressbutton", {}, {0, -150}, false},
        {2, nullptr, {}, {-60, 20}, true, 1},
        {3, "tutorial3_pressbutton", Booster(0), {90, -150}, false},
        {4, nullptr, {}, {-20, 20}, true, 1},
        {5, nullptr, {}, {20, 20}, true, 1},
        {6, nullptr, {}, {60, 20}, true, 1},
        {7, "tutorial7_info", Leaderboard(), {0, -40}, true},
        {8, nullptr, {}, {0, 40}, true, 1},
        {9, nullptr, {}, {-60, -60}, true, 1},
        {10, nullptr, {}, {60, -60}, true, 1},
        {11, nullptr, Warnings(), {0, 60}, true},
    };
}

// A frame with the pictures side by side, under `parent`; its size.
engine::Image& PictureFrame(engine::Transform& parent, const Sprites& pictures) {
    float width = 0, height = 0;
    for (auto& p : pictures) {
        width += p->rect().width + 4;
        height = std::max(height, p->rect().height);
    }
    engine::Image& frame =
        Ui::CreateImage(parent, "Picture", {width + 8, height + 10}, Color::White(), Look::Get().hintFrame);
    frame.SetType(engine::ImageType::Sliced);
    frame.SetRaycastTarget(false);
    float x = -width / 2 + 2;
    for (auto& p : pictures) {
        engine::Image& icon =
            Ui::CreateImage(frame.transform(), "Icon", {p->rect().width, p->rect().height}, Color::White(), p);
        icon.SetRaycastTarget(false);
        Ui::Rect(icon).SetAnchoredPosition({std::round(x + p->rect().width / 2), 0});
        x += p->rect().width + 4;
    }
    return frame;
}

engine::CanvasGroup& MakeGroup(engine::Transform& parent, std::string name) {
    engine::GameObject& o = Ui::CreateObject(parent, std::move(name));
    Ui::Rect(o).StretchToParent();
    return o.AddComponent<engine::CanvasGroup>();
}

void BuildHint(SceneParts& parts, engine::Transform& layer, const HintLook& h) {
    engine::CanvasGroup& group = MakeGroup(layer, "CanvasTutorial" + std::to_string(h.number));
    parts.tutorial->tutorialCanvas[static_cast<size_t>(h.number)] = &group;
    engine::Transform& root = group.transform();
    const Look& look = Look::Get();

    if (h.confirm) {
        // The whole screen takes the tap that confirms the hint.
        engine::Image& catcher =
            Ui::CreateImage(root, controls::kTutorialConfirm + std::to_string(h.number), {0, 0}, Color(0, 0, 0, 0.25f));
        Ui::Rect(catcher).StretchToParent();
        auto& button = catcher.gameObject().AddComponent<engine::Button>();
        button.SetTargetGraphic(&catcher);
        button.SetColors({Color::White(), Color::White(), Color::White()});
        engine::Ref<Tutorial> tutorial(parts.tutorial);
        button.onClick.AddListener([tutorial] {
            if (tutorial) tutorial->ButtonTutorialEnd();
        });
    } else {
        // Hints without a confirmation leave the screen beneath them to the player.
        group.SetBlocksRaycasts(false);
    }

    if (h.number == 11) {
        // The warning signs speak for themselves: no pointer.
        Ui::Rect(PictureFrame(root, h.pictures)).SetAnchoredPosition(h.at);
        return;
    }

    // The pointer and what it carries above its tip move together when it is aimed.
    engine::GameObject& pointer = Ui::CreateObject(root, "Pointer");
    // Mostly twice the picture's pixels: the one thing on the hint the eye must find.
    const float scale = static_cast<float>(h.arrowScale);
    Vector2 arrowSize{look.pointer->rect().width * scale, look.pointer->rect().height * scale};
    Ui::Rect(pointer).SetSizeDelta(arrowSize);
    Ui::Rect(pointer).SetPivot({0.5f, 0});
    Ui::Rect(pointer).SetAnchoredPosition(h.at);
    parts.hintPointer[static_cast<size_t>(h.number)] = &pointer.AddComponent<kit::HintPointer>();
    engine::Image& arrow = Ui::CreateImage(pointer.transform(), "Arrow", arrowSize, Color::White(), look.pointer);
    Ui::Rect(arrow).StretchToParent();
    arrow.SetRaycastTarget(false);
    float top = arrowSize.y + 2;
    if (!h.pictures.empty()) {
        engine::Image& frame = PictureFrame(pointer.transform(), h.pictures);
        Vector2 size = Ui::Rect(frame).sizeDelta();
        Ui::Rect(frame).SetAnchors({0.5f, 0}, {0.5f, 0});
        Ui::Rect(frame).SetAnchoredPosition({0, std::round(top + size.y / 2)});
        frame.gameObject().AddComponent<kit::StayOnScreen>();
        top += size.y + 2;
    }
    if (h.textKey) {
        Vector2 size{170, 42};
        engine::Image& note = Ui::CreateImage(pointer.transform(), "Note", size, Color::White(), look.hintFrame);
        note.SetType(engine::ImageType::Sliced);
        note.SetRaycastTarget(false);
        Ui::Rect(note).SetAnchors({0.5f, 0}, {0.5f, 0});
        Ui::Rect(note).SetAnchoredPosition({0, top + size.y / 2});
        note.gameObject().AddComponent<kit::StayOnScreen>();
        kit::MakeText(note.transform(), "Text", h.textKey, size - Vector2{10, 6});
    }
}

void BuildAstronaut(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    const Look& look = Look::Get();
    engine::Canvas& canvas = Ui::CreateCanvas(scene, "CanvasTutorialAstronaut", draw_order::kAstronaut);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    // Taps go through the speech to the hint's confirmation (or the tutorial's own control).
    group.SetBlocksRaycasts(false);
    engine::Transform& root = canvas.transform();

    engine::Image& astronaut = Ui::CreateImage(root, "Astronaut", {0, 0}, Color::White(), look.astronaut);
    astronaut.SetNativeSize();
    Ui::Rect(astronaut).SetAnchors({0, 0}, {0, 0});
    // Low in the corner, so that the bubble leaves a window's button above it free.
    Ui::Rect(astronaut).SetAnchoredPosition({30, 14});

    // As wide as the phone's screen allows (270 - 66) until its first frame fits it.
    engine::Image& bubble = Ui::CreateImage(root, "Bubble", {204, 96}, Color::White(), look.speechBubble);
    bubble.SetType(engine::ImageType::Sliced);
    Ui::Rect(bubble).SetAnchors({0, 0}, {0, 0});
    Ui::Rect(bubble).SetPivot({0, 0});
    Ui::Rect(bubble).SetAnchoredPosition({56, 8});
    // From 56 units on the left to 10 on the right, no wider than lines that still read as
    // lines (a wide window's speech would otherwise run across the whole screen).
    auto& width = bubble.gameObject().AddComponent<kit::FitWidth>();
    width.margin = 66;
    width.widest = 300;
    engine::Image& tail = Ui::CreateImage(bubble.transform(), "Tail", {0, 0}, Color::White(), look.speechTail);
    tail.SetNativeSize();
    // Hangs from the bubble's lower edge, pointing down at the astronaut.
    Ui::Rect(tail).SetAnchors({0, 0}, {0, 0});
    Ui::Rect(tail).SetPivot({1, 1});
    Ui::Rect(tail).SetAnchoredPosition({16, 1});

    engine::Text& text =
        kit::MakeText(bubble.transform(), "Text", "", {0, 0}, Look::kBody, engine::TextAnchor::UpperLeft);
    Ui::Rect(text).StretchToParent();
    Ui::Rect(text).SetSizeDelta({-18, -24});
    Ui::Rect(text).SetAnchoredPosition({0, 3});
    text.SetColor(Look::ink);
    auto& typed = text.gameObject().AddComponent<ShowTypedText>();
    typed.text = &text;

    engine::Text& tap = kit::MakeText(bubble.transform(), "TapToContinue", "tutorial0_taptocontinue", {140, 12},
                                      Look::kBody, engine::TextAnchor::MiddleRight);
    tap.SetColor(Look::maroon);  // it stands out from the white bubble
    Ui::Rect(tap).SetAnchors({1, 0}, {1, 0});
    Ui::Rect(tap).SetPivot({1, 0});
    Ui::Rect(tap).SetAnchoredPosition({-9, 6});
    auto& blink = tap.gameObject().AddComponent<engine::PulseAnimation>();
    blink.SetKind(engine::PulseKind::Alpha);
    blink.SetRange(0.35f, 1);
    blink.SetPeriod(1.2f);

    // Out of the way of what a hint points at.
    auto& place = canvas.gameObject().AddComponent<kit::SpeakerPlace>();
    for (kit::HintPointer* p : parts.hintPointer)
        if (p) place.pointers.emplace_back(p);
    place.moved = {&Ui::Rect(astronaut), &Ui::Rect(bubble)};
    place.bubbleTop = 8 + 96;
    place.bubbleLeft = 56;
    place.bubbleWidth = width.widest;
    parts.speaker = &place;
    // Out of the rocks' way in the first run's test flight.
    engine::Text& measure =
        kit::MakeText(bubble.transform(), "Measure", "", {0, 0}, Look::kBody, engine::TextAnchor::UpperLeft);
    Ui::Rect(measure).StretchToParent();
    Ui::Rect(measure).SetSizeDelta({-18, -24});
    measure.SetEnabled(false);
    auto& flight = canvas.gameObject().AddComponent<kit::SpeakerInFlight>();
    flight.astronaut = &Ui::Rect(astronaut);
    flight.bubble = &Ui::Rect(bubble);
    flight.tail = &tail.gameObject();
    flight.measure = &measure;
    flight.words = &typed;

    // Both the hints and the first-run tutorial speak through this one layer.
    parts.tutorial->canvasTutorialAstronaut = &group;
    parts.tutorial->tutorialAstronautText = &typed;
    parts.tutorial->tutorialAstronautTapToContinue = &tap.gameObject();
    parts.manager->canvasTutorialAstronaut = &group;
    parts.manager->tutorialAstronautText = &typed;
    parts.manager->tutorialAstronautTapToContinue = &tap.gameObject();
    // Hidden until a hint speaks: a fade out of a shown layer would flash it at start-up.
    canvas.gameObject().SetActive(false);
}

void BuildHints(SceneParts& parts) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasTutorial", draw_order::kTutorial);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    parts.manager->canvasTutorial = &group;
    parts.tutorial->tutorialCanvas.assign(12, nullptr);
    // Hint 0 belongs to the first-run tutorial, which fills it.
    engine::CanvasGroup& first = MakeGroup(canvas.transform(), "CanvasTutorial0");
    parts.tutorial->tutorialCanvas[0] = &first;
    first.gameObject().SetActive(false);
    for (const HintLook& h : Hints()) {
        BuildHint(parts, canvas.transform(), h);
        parts.tutorial->tutorialCanvas[static_cast<size_t>(h.number)]->gameObject().SetActive(false);
    }
}

engine::Template SteamPuffTemplate() {
    auto sprite = Look::Get().steamPuff;
    return Ui::MakeTemplate("SteamPuff", [sprite](engine::GameObject& root) {
        Ui::Rect(root).SetSizeDelta({sprite->rect().width, sprite->rect().height});
        auto& image = root.AddComponent<engine::Image>(sprite);
        image.SetRaycastTarget(false);
        auto& body = root.AddComponent<engine::Rigidbody2D>();
        body.SetMass(0.3f);
        body.SetDrag(1.5f);
        body.SetAngularDrag(1);
    });
}

void BuildDoors(SceneParts& parts) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasLoading", draw_order::kLoading);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    parts.manager->canvasLoading = &group;

    engine::GameObject& screen = Ui::CreateObject(canvas.transform(), "LoadingScreen");
    Ui::Rect(screen).SetSizeDelta({270, 480});
    screen.AddComponent<kit::CoverFit>();
    auto& doors = screen.AddComponent<LoadingScreen>();

    auto half = [&](const char* name, bool upper) -> engine::GameObject& {
        engine::Image& door = Ui::CreateImage(screen.transform(), name, {270, 240}, Color::White(),
                                              upper ? Look::Get().doorTop : Look::Get().doorBottom);
        Ui::Rect(door).SetPivot({0.5f, upper ? 0.0f : 1.0f});
        Ui::Rect(door).SetAnchoredPosition({0, 0});
        return door.gameObject();
    };
    engine::GameObject& top = half("Top", true);
    engine::GameObject& bottom = half("Bottom", false);
    engine::Image& logo = Ui::CreateImage(top.transform(), "Logo", {0, 0}, Color::White(), Look::Get().logo);
    logo.SetNativeSize();
    Ui::Rect(logo).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(logo).SetAnchoredPosition({0, 80});
    engine::Text& loading = kit::MakeText(bottom.transform(), "Loading", "info_loading", {200, 12});
    loading.SetColor(Look::ink);
    Ui::Rect(loading).SetAnchors({0.5f, 1}, {0.5f, 1});
    Ui::Rect(loading).SetAnchoredPosition({0, -80});

    engine::GameObject& topPos = Ui::CreateObject(screen.transform(), "TopPos");
    Ui::Rect(topPos).SetAnchoredPosition({0, LoadingScreen::kOpenHeight});
    engine::GameObject& bottomPos = Ui::CreateObject(screen.transform(), "BottomPos");
    Ui::Rect(bottomPos).SetAnchoredPosition({0, -LoadingScreen::kOpenHeight});

    doors.Top = &top;
    doors.Bottom = &bottom;
    doors.topPos = &topPos;
    doors.bottomPos = &bottomPos;
    doors.Effect = SteamPuffTemplate();
}

}  // namespace

namespace {
// Where the note lies: on the menu in the top row between the coin counter and the gear,
// in flight under the requirements, clear of the readouts and of the rig.
class NoticePlace : public engine::Component {
public:
    static constexpr float kMenu = -19, kFlight = -104;
    void LateUpdate() override {
        const Manager* m = Manager::Instance;
        const bool flight =
            m && m->canvasGame && m->canvasGame->gameObject().activeInHierarchy() && m->canvasGame->alpha() > 0.5f;
        auto& rect = Ui::Rect(*this);
        // On the menu, the middle of the gap between the counter (to 94 units from the left
        // edge) and the gear (from 104 units right of the middle).
        const engine::Vector2 at = flight ? engine::Vector2{0, kFlight} : engine::Vector2{31, kMenu};
        if (rect.anchoredPosition() != at) rect.SetAnchoredPosition(at);
    }
};
}  // namespace

// The note that the device does not keep the progress: above every screen and the doors.
void BuildStoreNotice(SceneParts& parts) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasStoreNotice", draw_order::kStoreNotice);
    auto& watcher = canvas.gameObject().AddComponent<StoreNotice>();
    engine::Image& band =
        Ui::CreateImage(canvas.transform(), "StoreNotice", {142, 34}, Color::White(), Look::Get().panel);
    band.SetType(engine::ImageType::Sliced);
    band.SetRaycastTarget(false);
    Ui::Rect(band).SetAnchors({0.5f, 1}, {0.5f, 1});
    Ui::Rect(band).SetAnchoredPosition({31, NoticePlace::kMenu});
    band.gameObject().AddComponent<NoticePlace>();
    kit::MakeText(band.transform(), "Text", "info_notsaved", {134, 28});
    watcher.notice = &band.gameObject();
    band.gameObject().SetActive(false);
}

void BuildOverlays(SceneParts& parts) {
    engine::Scene::BuildScope scope(parts.scene);
    parts.windowLayer = &kit::MakeWindowLayer(parts.scene);
    BuildExitQuestion(parts, *parts.windowLayer);
    BuildInformation(parts, *parts.windowLayer);
    BuildHints(parts);
    BuildAstronaut(parts);
    BuildDoors(parts);
    BuildStoreNotice(parts);

    Manager& m = *parts.manager;
    m.prefab_buttonGrayed = kit::GreyCoverTemplate(kit::ShowNotUnlocked(m));
    m.notUnlockedLabel = kit::NotUnlockedTemplate();
    if (!m.canvasAlwaysActive) {
        // The notes need a canvas to sit on; the main screens may bring their own.
        engine::Canvas& always = Ui::CreateCanvas(parts.scene, "CanvasAlwaysActive", draw_order::kAlwaysActive);
        m.canvasAlwaysActive = &always.gameObject().AddComponent<engine::CanvasGroup>();
    }
}

}  // namespace floemark
