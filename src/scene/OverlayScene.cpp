// What lies over every screen: the dialog layer with the exit question and the
// information window, the feature hints with the astronaut's speech, the loading doors,
// and the templates of the grey cover and the not-unlocked label.
#include <cmath>

#include "engine/art/PictureDraw.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
#include "game/tutorial/Tutorial.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/WindowsSystem.h"
#include "scene/SceneParts.h"
#include "scene/WindowKit.h"

namespace floemark {

using engine::Color;
using engine::Picture;
using engine::PictureDraw;
using engine::Pixel;
using engine::Ui;
using engine::Vector2;
using kit::Look;

namespace {

Pixel P(Color c) { return Pixel::FromColor(c); }
constexpr Pixel kClear{0, 0, 0, 0};

// ---- pictures ---------------------------------------------------------------------------

// One door half, 270 x 240: riveted plates, the hazard band along the seam (its bottom
// edge for the upper half, its top edge for the lower one).
Picture DoorPicture(bool upper) {
    const int w = 270, h = 240;
    Picture p(w, h, P(Look::darkGrey));
    auto row = [&](int y) { return upper ? y : h - 1 - y; };  // y counted from the seam
    // Plates.
    for (int y = 30; y < h; y += 52) PictureDraw::FillRect(p, 0, row(y), w, 1, P(Look::ink));
    for (int y = 31; y < h; y += 52) PictureDraw::FillRect(p, 0, row(y), w, 1, P(Look::grey));
    for (int x = 0; x < w; x += 90) PictureDraw::FillRect(p, x, upper ? 30 : 0, 1, h - 30, P(Look::ink));
    for (int y = 40; y < h; y += 52)
        for (int x = 8; x < w; x += 22) {
            p.SetPixel(x, row(y), P(Look::textDim));
            p.SetPixel(x + 1, row(y), P(Look::ink));
        }
    // The hazard band.
    for (int y = 8; y < 26; ++y)
        for (int x = 0; x < w; ++x) p.SetPixel(x, row(y), ((x + y) / 8) % 2 ? P(Look::amber) : P(Look::ink));
    PictureDraw::FillRect(p, 0, row(7), w, 1, P(Look::ink));
    PictureDraw::FillRect(p, 0, row(26), w, 1, P(Look::ink));
    // The seam's lip.
    for (int y = 0; y < 7; ++y) PictureDraw::FillRect(p, 0, row(y), w, 1, P(y == 1 ? Look::frost : Look::steel));
    PictureDraw::FillRect(p, 0, row(0), w, 1, P(Look::ink));
    return p;
}

Picture SteamPicture() {
    Picture p(14, 14, kClear);
    PictureDraw::FillCircle(p, 7, 7, 7, Pixel{220, 232, 245, 150});
    PictureDraw::FillCircle(p, 6, 8, 4, Pixel{255, 255, 255, 210});
    return p;
}

Picture BubblePicture() {
    Picture p(12, 12, kClear);
    PictureDraw::FillRect(p, 0, 0, 12, 12, P(Look::ink));
    for (int x : {0, 11})
        for (int y : {0, 11}) p.SetPixel(x, y, kClear);
    PictureDraw::FillRect(p, 1, 1, 10, 10, P(Look::text));
    PictureDraw::FillRect(p, 1, 1, 10, 1, P(Look::textDim));
    return p;
}

// The speech tail: points down and left, at the astronaut.
Picture TailPicture() {
    Picture p(10, 9, kClear);
    for (int y = 0; y < 8; ++y) PictureDraw::FillRect(p, 8 - y, y + 1, y + 1, 1, P(Look::text));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture AstronautPicture() {
    Picture p(40, 40, kClear);
    PictureDraw::FillRect(p, 8, 0, 24, 10, P(Look::text));  // shoulders
    PictureDraw::FillRect(p, 17, 3, 6, 5, P(Look::amber));   // badge
    PictureDraw::FillCircle(p, 20, 21, 15, P(Look::text));  // helmet
    PictureDraw::FillCircle(p, 20, 21, 10, P(Look::deepBlue));
    PictureDraw::FillCircle(p, 17, 24, 4, P(Look::sky));     // visor glint
    PictureDraw::FillRect(p, 3, 18, 3, 7, P(Look::grey));    // ear pieces
    PictureDraw::FillRect(p, 34, 18, 3, 7, P(Look::grey));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

// ---- hint pictures (20 x 20) ------------------------------------------------------------

Picture Icon() { return Picture(20, 20, kClear); }

Picture ShieldIcon() {
    Picture p = Icon();
    PictureDraw::StrokeCircle(p, 10, 10, 9, P(Look::sky), 2);
    PictureDraw::FillCircle(p, 10, 10, 4, P(Look::frost));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture ExplodeIcon() {
    Picture p = Icon();
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.785f;
        PictureDraw::Line(p, 10, 10, 10 + static_cast<int>(std::lround(8 * std::cos(a))),
                          10 + static_cast<int>(std::lround(8 * std::sin(a))), P(Look::amber));
    }
    PictureDraw::FillCircle(p, 10, 10, 4, P(Look::red));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture MaterializeIcon() {
    Picture p = Icon();
    PictureDraw::FillRect(p, 4, 3, 12, 12, P(Look::frost));
    PictureDraw::FillRect(p, 5, 12, 10, 2, P(Color::White()));
    for (auto [x, y] : {std::pair{2, 17}, std::pair{17, 16}, std::pair{10, 18}}) {
        p.SetPixel(x, y, P(Look::amber));
        p.SetPixel(x + 1, y, P(Look::amber));
    }
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture FuelIcon() {
    Picture p = Icon();
    PictureDraw::FillRect(p, 5, 2, 10, 13, P(Look::red));
    PictureDraw::FillRect(p, 8, 15, 4, 3, P(Look::grey));
    PictureDraw::FillRect(p, 7, 6, 6, 5, P(Look::amber));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture GemsIcon() {
    Picture p = Icon();
    const Color colours[] = {Look::sky, Look::red, Look::green};
    for (int i = 0; i < 3; ++i) {
        int cx = 3 + i * 7;
        for (int r = 0; r < 4; ++r) {
            PictureDraw::FillRect(p, cx - r, 9 + r, 2 * r + 1, 1, P(colours[i]));
            PictureDraw::FillRect(p, cx - r, 9 - r, 2 * r + 1, 1, P(colours[i]));
        }
    }
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture TrophyIcon() {
    Picture p = Icon();
    PictureDraw::FillRect(p, 5, 9, 10, 8, P(Look::amber));
    PictureDraw::FillRect(p, 9, 4, 2, 5, P(Look::amber));
    PictureDraw::FillRect(p, 6, 2, 8, 2, P(Look::rust));
    PictureDraw::StrokeRect(p, 2, 11, 4, 5, P(Look::amber));
    PictureDraw::StrokeRect(p, 14, 11, 4, 5, P(Look::amber));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture EndlessIcon() {
    Picture p = Icon();
    PictureDraw::StrokeCircle(p, 6, 10, 5, P(Look::sky), 2);
    PictureDraw::StrokeCircle(p, 14, 10, 5, P(Look::sky), 2);
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture ShipIcon() {
    Picture p = Icon();
    for (int y = 0; y < 12; ++y) PictureDraw::FillRect(p, 10 - y / 2, 17 - y, y + 1, 1, P(Look::text));
    PictureDraw::FillRect(p, 3, 3, 14, 3, P(Look::steel));
    PictureDraw::FillRect(p, 9, 10, 2, 3, P(Look::sky));
    PictureDraw::FillRect(p, 8, 1, 4, 2, P(Look::amber));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

Picture BoosterIcon() {
    Picture p = Icon();
    PictureDraw::FillCircle(p, 10, 10, 8, P(Look::blue));
    PictureDraw::FillRect(p, 9, 5, 2, 10, P(Look::text));
    PictureDraw::FillRect(p, 5, 9, 10, 2, P(Look::text));
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

// The three warning signs of the asteroid waves, side by side.
Picture WarningSigns() {
    Picture p(68, 22, kClear);
    const Color colours[] = {Look::amber, Look::red, Look::sky};
    for (int i = 0; i < 3; ++i) {
        int x0 = 1 + i * 23;
        for (int y = 0; y < 18; ++y) {
            int half = (18 - y) / 2;
            PictureDraw::FillRect(p, x0 + 10 - half, y + 2, 2 * half + 1, 1, P(colours[i]));
        }
        PictureDraw::FillRect(p, x0 + 10, 9, 1, 6, P(Look::ink));
        p.SetPixel(x0 + 10, 6, P(Look::ink));
    }
    PictureDraw::Outline(p, P(Look::ink));
    return p;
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
    kit::Window w = kit::BuildWindow(layer, {.name = "WindowInformation",
                                             .titleKey = "info_title",
                                             .size = {220, 120},
                                             .closeCross = true});
    engine::Text& text = kit::MakeText(*w.content, "InfoText", "", kit::ContentSize(w) - Vector2{8, 8});
    auto& info = w.object->AddComponent<WindowInfo>();
    info.infoText = &text;
    parts.manager->windowInformation = w.system;
}

struct HintLook {
    int number;
    const char* textKey;      // words on the hint's own canvas; null for none
    Picture (*picture)();     // null for none
    Vector2 at;               // where the pointer's tip rests until it is aimed
    bool confirm;             // waits for the player's tap
};

// Hints 2 and 4 to 11 speak through the astronaut at the bottom of the screen, so their
// pointers rest higher up until they are aimed.
const HintLook kHints[] = {
    {1, "tutorial1_pressbutton", nullptr, {0, -150}, false},
    {2, nullptr, ShieldIcon, {-60, 20}, true},
    {3, "tutorial3_pressbutton", BoosterIcon, {90, -150}, false},
    {4, nullptr, ExplodeIcon, {-20, 20}, true},
    {5, nullptr, MaterializeIcon, {20, 20}, true},
    {6, nullptr, FuelIcon, {60, 20}, true},
    {7, "tutorial7_info", TrophyIcon, {0, -40}, true},
    {8, nullptr, GemsIcon, {0, 40}, true},
    {9, nullptr, EndlessIcon, {-60, -60}, true},
    {10, nullptr, ShipIcon, {60, -60}, true},
    {11, nullptr, WarningSigns, {0, 60}, true},
};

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
        engine::Image& catcher = Ui::CreateImage(root, "TutorialConfirm" + std::to_string(h.number), {0, 0},
                                                 Color(0, 0, 0, 0.25f));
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
        engine::Image& frame = Ui::CreateImage(root, "Picture", {84, 36}, Color::White(), look.smallFrame);
        frame.SetType(engine::ImageType::Sliced);
        Ui::Rect(frame).SetAnchoredPosition(h.at);
        engine::Image& signs = Ui::CreateImage(frame.transform(), "Signs", {68, 22}, Color::White(), kit::SpriteOf(h.picture()));
        signs.SetRaycastTarget(false);
        return;
    }

    // The pointer and what it carries above its tip move together when it is aimed.
    engine::GameObject& pointer = Ui::CreateObject(root, "Pointer");
    Ui::Rect(pointer).SetSizeDelta({21, 24});
    Ui::Rect(pointer).SetPivot({0.5f, 0});
    Ui::Rect(pointer).SetAnchoredPosition(h.at);
    parts.hintPointer[static_cast<size_t>(h.number)] = &pointer.AddComponent<kit::HintPointer>();
    engine::Image& arrow = Ui::CreateImage(pointer.transform(), "Arrow", {21, 24}, Color::White(), look.pointer);
    Ui::Rect(arrow).StretchToParent();
    arrow.SetRaycastTarget(false);
    float top = 26;
    if (h.picture) {
        engine::Image& frame = Ui::CreateImage(pointer.transform(), "Picture", {28, 28}, Color::White(), look.smallFrame);
        frame.SetType(engine::ImageType::Sliced);
        frame.SetRaycastTarget(false);
        Ui::Rect(frame).SetAnchors({0.5f, 0}, {0.5f, 0});
        Ui::Rect(frame).SetAnchoredPosition({0, top + 14});
        engine::Image& icon = Ui::CreateImage(frame.transform(), "Icon", {20, 20}, Color::White(), kit::SpriteOf(h.picture()));
        icon.SetRaycastTarget(false);
        top += 30;
    }
    if (h.textKey) {
        Vector2 size{170, 42};
        engine::Image& note = Ui::CreateImage(pointer.transform(), "Note", size, Color::White(), look.smallFrame);
        note.SetType(engine::ImageType::Sliced);
        note.SetRaycastTarget(false);
        Ui::Rect(note).SetAnchors({0.5f, 0}, {0.5f, 0});
        Ui::Rect(note).SetAnchoredPosition({0, top + size.y / 2});
        kit::MakeText(note.transform(), "Text", h.textKey, size - Vector2{10, 6});
    }
}

void BuildAstronaut(SceneParts& parts) {
    engine::Scene& scene = parts.scene;
    engine::Canvas& canvas = Ui::CreateCanvas(scene, "CanvasTutorialAstronaut", 160);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    // Taps go through the speech to the hint's confirmation (or the tutorial's own control).
    group.SetBlocksRaycasts(false);
    engine::Transform& root = canvas.transform();

    engine::Image& astronaut = Ui::CreateImage(root, "Astronaut", {40, 40}, Color::White(), kit::SpriteOf(AstronautPicture()));
    Ui::Rect(astronaut).SetAnchors({0, 0}, {0, 0});
    Ui::Rect(astronaut).SetAnchoredPosition({30, 34});

    engine::Image& bubble = Ui::CreateImage(root, "Bubble", {0, 96}, Color::White(), kit::SpriteOf(BubblePicture(), {4, 4, 4, 4}));
    bubble.SetType(engine::ImageType::Sliced);
    Ui::Rect(bubble).SetAnchors({0, 0}, {1, 0});
    Ui::Rect(bubble).SetPivot({0.5f, 0});
    Ui::Rect(bubble).SetSizeDelta({-68, 96});  // from 58 units on the left to 10 on the right
    Ui::Rect(bubble).SetAnchoredPosition({24, 14});
    engine::Image& tail = Ui::CreateImage(bubble.transform(), "Tail", {10, 9}, Color::White(), kit::SpriteOf(TailPicture()));
    Ui::Rect(tail).SetAnchors({0, 0}, {0, 0});
    Ui::Rect(tail).SetAnchoredPosition({-3, 12});

    engine::Text& text = kit::MakeText(bubble.transform(), "Text", "", {0, 0}, Look::kBody, engine::TextAnchor::UpperLeft);
    Ui::Rect(text).StretchToParent();
    Ui::Rect(text).SetSizeDelta({-14, -22});
    Ui::Rect(text).SetAnchoredPosition({0, 4});
    text.SetColor(Look::ink);
    auto& typed = text.gameObject().AddComponent<ShowTypedText>();
    typed.text = &text;

    engine::Text& tap = kit::MakeText(bubble.transform(), "TapToContinue", "tutorial0_taptocontinue", {140, 12}, Look::kBody,
                                      engine::TextAnchor::MiddleRight);
    tap.SetColor(Look::rust);
    Ui::Rect(tap).SetAnchors({1, 0}, {1, 0});
    Ui::Rect(tap).SetPivot({1, 0});
    Ui::Rect(tap).SetAnchoredPosition({-7, 4});
    auto& blink = tap.gameObject().AddComponent<engine::PulseAnimation>();
    blink.SetKind(engine::PulseKind::Alpha);
    blink.SetRange(0.35f, 1);
    blink.SetPeriod(1.2f);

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
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasTutorial", 150);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    parts.manager->canvasTutorial = &group;
    parts.tutorial->tutorialCanvas.assign(12, nullptr);
    // Hint 0 belongs to the first-run tutorial, which fills it.
    engine::CanvasGroup& first = MakeGroup(canvas.transform(), "CanvasTutorial0");
    parts.tutorial->tutorialCanvas[0] = &first;
    first.gameObject().SetActive(false);
    for (const HintLook& h : kHints) {
        BuildHint(parts, canvas.transform(), h);
        parts.tutorial->tutorialCanvas[static_cast<size_t>(h.number)]->gameObject().SetActive(false);
    }
}

engine::Template SteamPuffTemplate() {
    auto sprite = kit::SpriteOf(SteamPicture());
    return Ui::MakeTemplate("SteamPuff", [sprite](engine::GameObject& root) {
        Ui::Rect(root).SetSizeDelta({14, 14});
        auto& image = root.AddComponent<engine::Image>(sprite);
        image.SetRaycastTarget(false);
        auto& body = root.AddComponent<engine::Rigidbody2D>();
        body.SetMass(0.3f);
        body.SetDrag(1.5f);
        body.SetAngularDrag(1);
    });
}

void BuildDoors(SceneParts& parts) {
    engine::Canvas& canvas = Ui::CreateCanvas(parts.scene, "CanvasLoading", 200);
    auto& group = canvas.gameObject().AddComponent<engine::CanvasGroup>();
    parts.manager->canvasLoading = &group;

    engine::GameObject& screen = Ui::CreateObject(canvas.transform(), "LoadingScreen");
    Ui::Rect(screen).SetSizeDelta({270, 480});
    screen.AddComponent<kit::CoverFit>();
    auto& doors = screen.AddComponent<LoadingScreen>();

    auto half = [&](const char* name, bool upper) -> engine::GameObject& {
        engine::Image& door = Ui::CreateImage(screen.transform(), name, {270, 240}, Color::White(),
                                              kit::SpriteOf(DoorPicture(upper)));
        Ui::Rect(door).SetPivot({0.5f, upper ? 0.0f : 1.0f});
        Ui::Rect(door).SetAnchoredPosition({0, 0});
        return door.gameObject();
    };
    engine::GameObject& top = half("Top", true);
    engine::GameObject& bottom = half("Bottom", false);
    engine::Text& name = kit::MakeText(top.transform(), "GameName", "menu_gamename", {200, 20}, Look::kTitle);
    name.SetColor(Look::frost);
    Ui::Rect(name).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(name).SetAnchoredPosition({0, 60});
    engine::Text& loading = kit::MakeText(bottom.transform(), "Loading", "info_loading", {200, 12});
    loading.SetColor(Look::textDim);
    Ui::Rect(loading).SetAnchors({0.5f, 1}, {0.5f, 1});
    Ui::Rect(loading).SetAnchoredPosition({0, -44});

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

void BuildOverlays(SceneParts& parts) {
    engine::Scene::BuildScope scope(parts.scene);
    parts.windowLayer = &kit::MakeWindowLayer(parts.scene);
    BuildExitQuestion(parts, *parts.windowLayer);
    BuildInformation(parts, *parts.windowLayer);
    BuildHints(parts);
    BuildAstronaut(parts);
    BuildDoors(parts);

    Manager& m = *parts.manager;
    m.prefab_buttonGrayed = kit::GreyCoverTemplate();
    m.text_notUnlocked = kit::NotUnlockedTemplate();
    if (!m.canvasAlwaysActive) {
        // The notes need a canvas to sit on; the main screens may bring their own.
        engine::Canvas& always = Ui::CreateCanvas(parts.scene, "CanvasAlwaysActive", 100);
        m.canvasAlwaysActive = &always.gameObject().AddComponent<engine::CanvasGroup>();
    }
}

}  // namespace floemark
