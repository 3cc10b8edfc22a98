/*
 * Builds the game's interface pieces in code, from single sprites and texts up to whole windows,
 * and runs the small components that keep them in shape. The building functions take shared
 * sprites from Look::Get, put words in by key through SetTextKey and attach components as they go.
 * Those components check their state in LateUpdate and write positions, sizes, faces or visibility
 * from it, so a change of screen, language or lock needs no call here. BuildWindow joins the
 * pieces into a closed window and hands its parts to a WindowsSystem, which opens and closes it.
 */
#include "scene/WindowKit.h"

#include <cmath>

#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/GameArt.h"
#include "assets/GamePalette.h"
#include "engine/art/PictureDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/flow/Manager.h"
#include "game/localisation/Language.h"
#include "game/localisation/LanguageTables.h"
#include "game/localisation/LanguageText.h"
#include "game/profile/Global.h"
#include "game/ui/ButtonGrayed.h"
#include "game/ui/ButtonWhyNot.h"
#include "game/ui/DrawOrder.h"
#include "game/ui/ShowTypedText.h"
#include "game/ui/TextNotUnlocked.h"
#include "game/ui/WindowsSystem.h"

namespace floemark::kit {

using engine::Color;
using engine::Picture;
using engine::PictureDraw;
using engine::Pixel;
using engine::Ui;
using engine::Vector2;

namespace {

Pixel C(char letter) { return GamePalette::Colour(letter); }
constexpr Pixel kClear{0, 0, 0, 0};
// Canvas units: more than the widest screen's canvas.
constexpr float kVeilSize = 4000;

// A frame with its corner pixels cut: an ink outline, a ring of `ring` and a `face`.
Picture Frame(int size, char ring, char face) {
    // Painted from the outside in, each fill one pixel further in than the last, so the order
    // matters. A size of 10 gives ink on 0 and 9, the ring on 1 and 8, and the face on 2 to 7.
    Picture p(size, size, kClear);
    PictureDraw::FillRect(p, 0, 0, size, size, C('k'));
    // Cut after the ink fill, which would paint them over again; the fills that follow start at
    // pixel 1 and do not reach them.
    for (int x : {0, size - 1})
        for (int y : {0, size - 1}) p.SetPixel(x, y, kClear);
    PictureDraw::FillRect(p, 1, 1, size - 2, size - 2, C(ring));
    PictureDraw::FillRect(p, 2, 2, size - 4, size - 4, C(face));
    return p;
}

Picture CrossPicture() {
    // The face of a 12-pixel frame covers 2 to 9 both ways, so the lit row at y 9 is its topmost
    // one.
    Picture p = Frame(12, 'm', 'r');
    PictureDraw::FillRect(p, 2, 9, 8, 1, C('R'));  // lit from above
    // Both strokes run over 3 to 8, which leaves one pixel of face around the cross on every side.
    for (int i = 0; i < 6; ++i) {
        p.SetPixel(3 + i, 3 + i, C('w'));
        p.SetPixel(3 + i, 8 - i, C('w'));
    }
    return p;
}

}  // namespace

// One sprite for each catalogue entry, made on first request and kept from then on. The returned
// reference stays good while more entries are added, because an unordered_map does not move its
// values when it grows.
const std::shared_ptr<engine::Sprite>& SpriteOf(const Art& art) {
    // The catalogue lives as long as the program, so its pictures can be keys, and its
    // pixels are shared rather than copied.
    static std::unordered_map<const Art*, std::shared_ptr<engine::Sprite>> made;
    // The key is the address of the entry, not its contents, so a temporary copy of an Art must
    // not be passed: its address could later belong to something else.
    auto& sprite = made[&art];
    if (!sprite) {
        const ArtBorder b = art.border;
        sprite = engine::Sprite::Create(
            engine::Texture::FromShared(GameArt::SharedPicture(art)),
            {0, 0, static_cast<float>(art.picture.width()), static_cast<float>(art.picture.height())}, art.pivot,
            engine::Sprite::kDefaultPixelsPerUnit,
            {static_cast<float>(b.left), static_cast<float>(b.bottom), static_cast<float>(b.right),
             static_cast<float>(b.top)});
    }
    return sprite;
}

// For pictures drawn in code. Nothing is remembered here, so each call makes a new texture and
// sprite; a caller that needs one often keeps it, as Look and ReadoutPlate::Face do.
std::shared_ptr<engine::Sprite> SpriteOf(Picture picture, engine::SpriteBorder border) {
    auto texture = engine::Texture::FromPicture(std::move(picture));
    // Measured from the texture, since the picture has been moved away by now.
    engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, engine::Sprite::kDefaultPixelsPerUnit, border);
}

// Filled in on the first call and shared from then on, so the game's art has to be available
// before anything in this kit is built. The catalogue sprites come from the cache in SpriteOf; the
// hint frame and the cross are drawn here and are kept alive by this object.
const Look& Look::Get() {
    static const Look look = [] {
        const InterfaceArt& ui = GameArt::Get().Interface();
        const IconArt& icons = GameArt::Get().Icons();
        Look l;
        l.panel = SpriteOf(ui.panel);
        l.titleBar = SpriteOf(ui.titleBar);
        l.button = SpriteOf(ui.buttonNormal);
        l.buttonPressed = SpriteOf(ui.buttonPressed);
        l.buttonDisabled = SpriteOf(ui.buttonDisabled);
        l.buttonChosen = SpriteOf(ui.buttonChosen);
        l.buttonPlain = SpriteOf(ui.buttonPlain);
        l.cover = SpriteOf(ui.lockedCover);
        l.toggleOff = SpriteOf(ui.toggleOff);
        l.toggleOn = SpriteOf(ui.toggleOn);
        l.speechBubble = SpriteOf(ui.speechBubble);
        l.speechTail = SpriteOf(ui.speechTail);
        l.astronaut = SpriteOf(ui.astronaut);
        l.doorTop = SpriteOf(ui.doorTop);
        l.doorBottom = SpriteOf(ui.doorBottom);
        l.steamPuff = SpriteOf(ui.steamPuff);
        l.pointer = SpriteOf(ui.pointerArrow);
        l.lock = SpriteOf(icons.lock);
        l.logo = SpriteOf(icons.logo);
        // A border of 3 keeps the cut corner, the ink, the ring and one pixel of face unstretched;
        // the 4 pixels left in the middle of the 10 take up the stretching.
        l.hintFrame = SpriteOf(Frame(10, 'O', 'n'), {3, 3, 3, 3});
        l.cross = SpriteOf(CrossPicture());
        return l;
    }();
    return look;
}

// ---- texts ----------------------------------------------------------------------------

std::string TextOf(std::string_view key) {
    auto words = LanguageTables::Text("en", key);
    return std::string(words ? *words : key);
}

void SetTextKey(engine::Text& text, std::string_view key) {
    // The English words until a language is active; then the language's, and again at
    // every switch.
    text.SetText(TextOf(key));
    // A text that already has a LanguageText gets the new key on it. A second component would
    // leave two of them writing different words to one text.
    auto* bound = text.GetComponent<LanguageText>();
    if (!bound) bound = &text.gameObject().AddComponent<LanguageText>();
    bound->value = std::string(key);
}

engine::Text& MakeText(engine::Transform& parent, std::string name, std::string_view key, Vector2 size, int fontSize,
                       engine::TextAnchor alignment) {
    // Created without words, so that with an empty key it stays blank and gets no LanguageText.
    // That suits texts whose words are set directly, such as the check mark in
    // LanguageChoice::Add, which a language switch must not replace.
    engine::Text& t = Ui::CreateText(parent, std::move(name), "", fontSize, size, alignment);
    t.SetColor(Look::text);
    // Words let presses through to whatever lies behind them, otherwise a label would take the
    // presses meant for its button.
    t.SetRaycastTarget(false);
    if (!key.empty()) SetTextKey(t, key);
    return t;
}

// ---- controls -------------------------------------------------------------------------

engine::Image& MakePanel(engine::Transform& parent, std::string name, Vector2 size) {
    engine::Image& image = Ui::CreateImage(parent, std::move(name), size, Color::White(), Look::Get().panel);
    // Sliced, so the frame keeps its thickness at any size and just the middle stretches.
    image.SetType(engine::ImageType::Sliced);
    return image;
}

engine::Image& TitledPanel(engine::Transform& parent, std::string name, std::string_view titleKey, Vector2 size) {
    engine::Image& panel = MakePanel(parent, std::move(name), size);
    engine::Image& tab = Ui::CreateImage(panel.transform(), "Title", {0, 0}, Color::White(), Look::Get().titleBar);
    tab.SetType(engine::ImageType::Sliced);
    // Anchored to both upper corners, so the width follows the panel: the size of -28 is a
    // difference from the panel's width, and a panel 200 wide gets a tab of 172.
    Ui::Rect(tab).SetAnchors({0, 1}, {1, 1});
    Ui::Rect(tab).SetSizeDelta({-28, 24});
    Ui::Rect(tab).SetAnchoredPosition({0, -2});
    engine::Text& title = MakeText(tab.transform(), "Text", titleKey, {0, 0}, Look::kTitle);
    Ui::Rect(title).StretchToParent();
    Ui::Rect(title).SetAnchoredPosition({0, 1});
    title.SetWrap(false);
    return panel;
}

// The style decides how the button shows its state. A Main button swaps sprites through ButtonLook
// and keeps its tints white; the other style keeps one sprite and is tinted. Words are set last
// through the label that Ui::CreateButton made, and an empty key leaves them blank.
engine::Button& MakeButton(engine::Transform& parent, std::string name, std::string_view key, Vector2 size,
                           std::function<void()> onClick, ButtonStyle style) {
    engine::Scene::BuildScope scope(parent.gameObject().scene());
    engine::Button& b = Ui::CreateButton(parent, std::move(name), "", size, std::move(onClick));
    const Look& look = Look::Get();
    auto* image = b.gameObject().GetComponent<engine::Image>();
    image->SetType(engine::ImageType::Sliced);
    if (style == ButtonStyle::Main) {
        image->SetSprite(look.button);
        image->SetColor(Color::White());
        // The pressed and disabled faces take the place of the tints.
        b.SetColors({Color::White(), Color::White(), Color::White()});
        auto& faces = b.gameObject().AddComponent<ButtonLook>();
        faces.normal = look.button;
        faces.pressed = look.buttonPressed;
        faces.disabled = look.buttonDisabled;
    } else {
        // Dark slate, for light words: a way back that does not draw the eye as the light
        // faces of the buttons that act do, nor looks like a grey one that cannot act.
        image->SetSprite(look.buttonPlain);
        // This colour multiplies the plain sprite, and the state tints below come on top of it.
        image->SetColor(Look::darkSteel);
        // Opaque when it does not take presses, so its words still read.
        b.SetColors({Color::White(), Color::Bytes(200, 200, 200), Color::Bytes(190, 190, 190)});
    }
    if (engine::Transform* label = b.transform().Find("Text")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        // Dark words on the light faces (sky blue, grey when it cannot act), light ones on
        // the quiet button's dark slate.
        text->SetColor(style == ButtonStyle::Main ? Look::ink : Look::text);
        // Sits on the face, above the button's lower lip.
        Ui::Rect(*text).SetAnchoredPosition({0, 1});
        if (!key.empty()) SetTextKey(*text, key);
    }
    return b;
}

// Redresses the toggle that Ui::CreateToggle makes, finding its parts by their names in the
// hierarchy. Each part is looked up and tested on its own, so a part that is not found is left out
// of the dressing.
engine::Toggle& MakeToggle(engine::Transform& parent, std::string name, std::string_view key, Vector2 size, bool isOn) {
    engine::Scene::BuildScope scope(parent.gameObject().scene());
    engine::Toggle& t = Ui::CreateToggle(parent, std::move(name), "", size, isOn);
    const Look& look = Look::Get();
    if (engine::Transform* bg = t.transform().Find("Background")) {
        auto& rect = static_cast<engine::RectTransform&>(*bg);
        rect.SetSizeDelta({22, 12});
        rect.SetAnchoredPosition({11, 0});
        auto* image = bg->gameObject().GetComponent<engine::Image>();
        image->SetSprite(look.toggleOff);
        image->SetColor(Color::White());
    }
    if (engine::Transform* check = t.transform().Find("Background/Checkmark")) {
        // The checkmark fills the whole switch, so that the "on" picture lies exactly over the
        // "off" one and hides it instead of showing as a tick inside a box.
        static_cast<engine::RectTransform&>(*check).StretchToParent();
        check->gameObject().GetComponent<engine::Image>()->SetSprite(look.toggleOn);
    }
    if (engine::Transform* label = t.transform().Find("Label")) {
        auto& rect = static_cast<engine::RectTransform&>(*label);
        // The words begin at 30, clear of the 22 units of the switch, and lose the same 30 from
        // their width: a toggle 150 wide leaves 120 for them.
        rect.SetAnchoredPosition({30, 0});
        rect.SetSizeDelta({size.x - 30, size.y});
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetColor(Look::text);
        if (!key.empty()) SetTextKey(*text, key);
    }
    return t;
}

// Attaches a hidden note that tells why the button cannot act. ButtonWhyNot gets the test and the
// note; ButtonLook finds the same component and asks it too, so a Main button turns grey by the
// same test.
ButtonWhyNot& AddWhyNot(engine::Button& button, std::string_view key, std::function<bool()> canAct, bool below) {
    engine::Scene::BuildScope scope(button.gameObject().scene());
    // Read once, here, so the button needs its final size before this call. The note is at least
    // 120 wide, because a reason rarely fits a small button: a face of 60 gets 120, a face of 160
    // gets 160.
    const engine::Rect face = Ui::Rect(button).rect();
    engine::Text& note = MakeText(button.transform(), "WhyNot", key, {std::max(face.width, 120.0f), 10});
    note.SetColor(Look::amber);
    // Both anchors at one point, the middle of the upper or lower edge, so the note stays at that
    // edge if the button's height changes later.
    Ui::Rect(note).SetAnchors({0.5f, below ? 0.0f : 1.0f}, {0.5f, below ? 0.0f : 1.0f});
    Ui::Rect(note).SetAnchoredPosition({0, below ? -6.0f : 7.0f});
    note.gameObject().SetActive(false);
    auto& why = button.gameObject().AddComponent<ButtonWhyNot>();
    why.canAct = std::move(canAct);
    why.note = &note.gameObject();
    return why;
}

namespace {

// Fills `root` (stretched over its parent) with the grey cover.
void BuildCover(engine::GameObject& root, const std::function<void()>& showNotUnlocked) {
    Ui::Rect(root).StretchToParent();
    auto& image = root.AddComponent<engine::Image>(Look::Get().cover);
    image.SetType(engine::ImageType::Sliced);
    auto& cover = root.AddComponent<ButtonGrayed>();
    cover.showNotUnlocked = showNotUnlocked;
    // The cover has a button of its own, stretched over the one below, so a press on a locked
    // button lands here and plays the "wrong" answer instead of the action.
    auto& button = root.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    // The listener holds a Ref and tests it at each press rather than keeping a bare pointer to
    // the cover.
    button.onClick.AddListener(cover, [c = engine::Ref<ButtonGrayed>(&cover)] {
        if (c) c->PlayWrong();
    });
    engine::Image& lock = Ui::CreateImage(root.transform(), "Padlock", {0, 0}, Color::White(), Look::Get().lock);
    lock.SetNativeSize();
    // A press on the padlock has to reach the cover beneath it.
    lock.SetRaycastTarget(false);
    lock.gameObject().AddComponent<CoverPadlock>();
}

}  // namespace

engine::GameObject& AddGreyCover(engine::GameObject& button, const std::function<void()>& showNotUnlocked) {
    engine::Scene::BuildScope scope(button.scene());
    engine::GameObject& root = Ui::CreateObject(button.transform(), "ButtonGrayed");
    BuildCover(root, showNotUnlocked);
    return root;
}

engine::Template GreyCoverTemplate(std::function<void()> showNotUnlocked) {
    return Ui::MakeTemplate("ButtonGrayed",
                            [show = std::move(showNotUnlocked)](engine::GameObject& root) { BuildCover(root, show); });
}

// The manager is held through a Ref and tested when the function is called, so a cover may keep
// the function without keeping track of the manager; with no manager the call does nothing.
std::function<void()> ShowNotUnlocked(Manager& manager) {
    return [m = engine::Ref<Manager>(&manager)] {
        if (m) m->SpawnNotUnlocked();
    };
}

engine::Template NotUnlockedTemplate() {
    return Ui::MakeTemplate("TextNotUnlocked", [](engine::GameObject& root) {
        Vector2 size{80, 50};
        Ui::Rect(root).SetSizeDelta(size);
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.SetSortingOrder(draw_order::kNotUnlocked);
        root.AddComponent<TextNotUnlocked>();
        // The visible words first, their shadow second, drawn just beneath them.
        engine::Text& top = MakeText(root.transform(), "Text", "info_notunlocked", size, Look::kBody);
        top.SetColor(Look::amber);
        engine::Text& shadow = MakeText(top.transform(), "Shadow", "info_notunlocked", size, Look::kBody);
        shadow.SetColor(Look::ink);
        Ui::Rect(shadow).SetAnchoredPosition({1, -1});
        // The shadow is a child of the words, so that it moves with them. Its own canvas with its
        // own order is what puts it beneath them, whatever its place in the hierarchy.
        auto& below = shadow.gameObject().AddComponent<engine::Canvas>();
        below.SetOverrideSorting(true);
        below.SetSortingOrder(draw_order::kNotUnlockedShadow);
    });
}

// ---- windows --------------------------------------------------------------------------

engine::Transform& MakeWindowLayer(engine::Scene& scene) {
    return Ui::CreateCanvas(scene, "CanvasWindows", draw_order::kWindows).transform();
}

engine::Transform& WindowPlace(engine::Transform& layer, std::string name, Vector2 offset, Vector2 anchor) {
    engine::GameObject& place = Ui::CreateObject(layer, std::move(name));
    // Both anchors are the same point, so the place keeps its offset from that point of the layer
    // and does not stretch with it.
    Ui::Rect(place).SetAnchors(anchor, anchor);
    Ui::Rect(place).SetAnchoredPosition(offset);
    return place.transform();
}

// Builds the window in its closed state. The panel comes first with its veil, title and content as
// children; then the WindowsSystem is told about them; last come the close cross and the opening
// button, which rely on the system being there. The pointers for title, close and button in the
// result stay unset when the options leave those parts out.
Window BuildWindow(engine::Transform& parent, const WindowOptions& options) {
    engine::Scene& scene = parent.gameObject().scene();
    engine::Scene::BuildScope scope(scene);
    const Look& look = Look::Get();
    Window w;

    engine::Image& panel = MakePanel(parent, options.name, options.size);
    w.object = &panel.gameObject();
    auto& canvas = w.object->AddComponent<engine::Canvas>();
    // The window sorts by a number of its own instead of by its place in the hierarchy. Panel,
    // veil and button all start at the order of a closed window.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(draw_order::kClosedWindow);

    // Over the windows beneath, while this one is open over them: wide enough for any
    // screen, it takes the taps that miss the dialog.
    engine::Image& veil =
        Ui::CreateImage(panel.transform(), "Veil", {kVeilSize, kVeilSize}, Look::ink.WithAlpha(0.45f));
    auto& veilOrder = veil.gameObject().AddComponent<engine::Canvas>();
    veilOrder.SetOverrideSorting(true);
    veilOrder.SetSortingOrder(draw_order::kClosedWindow);
    veil.gameObject().SetActive(false);

    // Under the title tab, inside the frame.
    constexpr float kTop = 20, kSide = 8, kBottom = 8;
    // Without a content size of its own, the window gets what the margins leave: a size of 200 by
    // 150 gives 184 by 122.
    Vector2 inside = options.contentSize.SqrLength() > 0
                         ? options.contentSize
                         : Vector2{options.size.x - 2 * kSide, options.size.y - kTop - kBottom};
    // Half the difference between the upper and lower margins, here -6. Content 122 high in a
    // panel of 150 would be centred with 14 above and below; moved down by 6 it has the wanted 20
    // above and 8 below. The same shift applies to a content size given in the options.
    int fix = static_cast<int>(std::lround(-(kTop - kBottom) / 2));

    if (!options.titleKey.empty()) {
        // A tab across the top edge that grows with the panel; its words show once they fit.
        engine::Image& tab = Ui::CreateImage(panel.transform(), "Title", {0, 0}, Color::White(), look.titleBar);
        tab.SetType(engine::ImageType::Sliced);
        Ui::Rect(tab).SetAnchors({0, 1}, {1, 1});
        Ui::Rect(tab).SetSizeDelta({-28, 24});
        Ui::Rect(tab).SetAnchoredPosition({0, -2});
        engine::Text& title = MakeText(tab.transform(), "Text", options.titleKey, {0, 0}, Look::kTitle);
        Ui::Rect(title).StretchToParent();
        Ui::Rect(title).SetAnchoredPosition({0, 1});
        title.SetWrap(false);
        // The tab's width at full size, by the same 28 as in its size above; the two have to
        // change together, or the title's check for full width compares with the wrong number.
        title.gameObject().AddComponent<ShowWhenFits>().fullWidth = options.size.x - 28;
        w.title = &title;
    }

    engine::GameObject& content = Ui::CreateObject(panel.transform(), "Content");
    Ui::Rect(content).SetSizeDelta(inside);
    Ui::Rect(content).SetAnchoredPosition({0, static_cast<float>(fix)});
    w.content = &Ui::Rect(content);

    auto& system = w.object->AddComponent<WindowsSystem>();
    w.system = &system;
    system.windowSize = options.size;
    system.contentSize = inside;
    system.contentPositionFix = fix;
    system.windowSmallSize = options.smallSize;
    system.canBeClosedByESC = options.canBeClosedByESC;
    system.canCloseOtherWindows = options.canCloseOtherWindows;
    system.disableButtonWhenClosed = options.disableButtonWhenClosed;
    system.Window_Content = &content;
    system.Window_Veil = &veil.gameObject();
    // The system gets the whole tab, the parent of the words, so hiding the title takes its bar
    // along.
    if (w.title) system.Window_Title = &w.title->transform().parent()->gameObject();
    // Held as a Ref for the cross below, whose handler tests it before asking the window to change
    // state.
    engine::Ref<WindowsSystem> toggle(&system);

    if (options.closeCross) {
        engine::Button& close = Ui::CreateButton(content.transform(), "Close", "", {12, 12}, [toggle] {
            if (toggle) toggle->WindowChangeState();
        });
        auto* image = close.gameObject().GetComponent<engine::Image>();
        image->SetSprite(look.cross);
        image->SetColor(Color::White());
        // The cross picture does the work of the label that Ui::CreateButton adds to each button.
        close.transform().Find("Text")->gameObject().SetActive(false);
        Ui::Rect(close).SetAnchors({1, 1}, {1, 1});
        // Hangs from the content's upper right corner; with the usual content area that is
        // just inside the panel's corner.
        Ui::Rect(close).SetAnchoredPosition({-2, 10});
        w.close = &close;
    }

    if (!options.buttonKey.empty()) {
        // The button is a sibling of the panel, not a child, so it does not go with the panel when
        // that is resized or hidden. At most 120 wide: a window of 140 gets a button of 100, one
        // of 200 gets 120.
        engine::Button& b = MakeButton(parent, options.name + "Button", options.buttonKey,
                                       {std::min(options.size.x - 40, 120.0f), 22}, options.onButton);
        auto& order = b.gameObject().AddComponent<engine::Canvas>();
        order.SetOverrideSorting(true);
        order.SetSortingOrder(draw_order::kClosedWindow);
        // Centred on the line where the lower edge of the full-sized panel lies.
        Ui::Rect(b).SetAnchoredPosition({0, -options.size.y / 2});
        // The window starts closed, so a button that is not to be seen then must start hidden.
        if (options.disableButtonWhenClosed) b.gameObject().SetActive(false);
        system.Window_Button = &b;
        w.button = &b;
    }
    return w;
}

// Zero for a Window without a system, such as one that BuildWindow has not filled in.
Vector2 ContentSize(const Window& w) { return w.system ? w.system->contentSize : Vector2{}; }

// ---- helpers for overlays -------------------------------------------------------------

void CoverPadlock::Start() {
    // The cover fills its button, which it only has once placed on one.
    engine::Transform* cover = transform().parent();
    engine::Transform* button = cover ? cover->parent() : nullptr;
    if (!button) return;
    const engine::Rect box = Ui::Rect(button->gameObject()).rect();
    const engine::Rect lock = Ui::Rect(*this).rect();
    // Wide means at least twice as wide as high. On a button of 120 by 22, a padlock 10 wide goes
    // to 60 - 5 - 6 = 49, which leaves 6 units between it and the right edge.
    if (box.width < 2 * box.height) return;
    Ui::Rect(*this).SetAnchoredPosition({std::round(box.width / 2 - lock.width / 2 - 6), 0});
}

// The resting place, recorded before the first bob; LateUpdate adds to it when there is no target.
void HintPointer::Start() { home_ = transform().localPosition(); }

void HintPointer::LateUpdate() {
    // A slow bob of two units, in whole units so the pixels stay sharp.
    float bob = std::round(2.0f * (0.5f + 0.5f * std::sin(engine::Time::time() * 6.0f)));
    engine::Transform* parent = transform().parent();
    if (target && parent) {
        engine::Vector2 corners[4];
        target->GetWorldCorners(corners);
        // Corners 1 and 2 are the upper left and upper right ones, so this is the middle of the
        // target's top edge.
        engine::Vector2 topMiddle = (corners[1] + corners[2]) * 0.5f;
        // The target may sit anywhere in the hierarchy, so its place goes through world space into
        // the parent's units. It is worked out again each frame, and the pointer follows a target
        // that moves.
        engine::Vector3 local = parent->InverseTransformPoint({topMiddle.x, topMiddle.y, 0});
        transform().SetLocalPosition({std::round(local.x), std::round(local.y + gap + bob), 0});
        return;
    }
    transform().SetLocalPosition({home_.x, home_.y + bob, home_.z});
}

// Tells whether `r` reaches into the place the bubble has at the bottom of the screen. An inactive
// rectangle does not count. The test uses the bubble's resting place and not where it is now;
// otherwise lifting the bubble would end the reason for the lift, and it would jump back and
// forth.
bool SpeakerPlace::Under(const engine::RectTransform& r) const {
    auto* canvas = dynamic_cast<engine::RectTransform*>(&transform());
    if (!canvas || !r.gameObject().activeInHierarchy()) return false;
    const engine::Vector2 size = canvas->size();
    engine::Vector2 corners[4];
    r.GetWorldCorners(corners);
    // In canvas units from the screen's lower left corner.
    const engine::Vector3 a = canvas->InverseTransformPoint({corners[0].x, corners[0].y, 0});
    const engine::Vector3 b = canvas->InverseTransformPoint({corners[2].x, corners[2].y, 0});
    // The conversion above gives coordinates from the canvas's middle, so half the size is added
    // to count from its lower left corner. The smaller and larger values are picked, so a mirrored
    // rectangle works too.
    const float bottom = std::min(a.y, b.y) + size.y / 2, right = std::max(a.x, b.x) + size.x / 2;
    const float left = std::min(a.x, b.x) + size.x / 2;
    // The bubble spans from `bubbleLeft` units on the left to the right edge, or on a wide
    // screen across its width in the middle.
    const float from = Shift() + bubbleLeft, to = Shift() > 0 ? from + bubbleWidth : size.x;
    // Two units of clearance above the bubble count as covered already; at the sides, just
    // touching does not.
    return bottom < bubbleTop + 2 && right > from && left < to;
}

float SpeakerPlace::Shift() const {
    auto* canvas = dynamic_cast<engine::RectTransform*>(&transform());
    // The width of astronaut and bubble together with 10 units to spare. With a pair of 400, a
    // canvas of 480 moves it 40 to the right; a canvas of 400 or less leaves it where it is.
    const float pair = bubbleLeft + bubbleWidth + 10;
    return canvas && canvas->size().x > pair ? std::round((canvas->size().x - pair) / 2) : 0;
}

// Two reasons to make way: an active pointer whose target lies under the bubble, which counts at
// all times, and a rectangle in `keepClear`, which counts just while no window is active.
bool SpeakerPlace::Covered() const {
    for (const auto& p : pointers)
        if (p && p->target && p->gameObject().activeInHierarchy() && Under(*p->target)) return true;
    if (Global::Instance && Global::Instance->activeWindow.empty())
        for (const auto& r : keepClear)
            if (r && Under(*r)) return true;
    return false;
}

void SpeakerPlace::LateUpdate() {
    auto* canvas = dynamic_cast<engine::RectTransform*>(&transform());
    if (!canvas) return;
    // Home positions are taken before the first move and again when the length of the list
    // changes. The positions below are computed from them; adding to the current position instead
    // would carry the pair further every frame. Empty entries get zeros, so that the indexes stay
    // in step with `moved`.
    if (bottomY_.size() != moved.size()) {
        bottomY_.clear();
        leftX_.clear();
        for (const auto& r : moved) {
            bottomY_.push_back(r ? r->anchoredPosition().y : 0);
            leftX_.push_back(r ? r->anchoredPosition().x : 0);
        }
    }
    atTop_ = Covered();
    // Lifts the bubble until its top is `topMargin` below the screen's top. For a canvas 270 high,
    // a bubble top at 60 and a margin of 10, that is 200.
    const float lift = atTop_ ? canvas->size().y - topMargin - bubbleTop : 0;
    const float shift = Shift();
    for (size_t i = 0; i < moved.size(); ++i)
        if (moved[i]) moved[i]->SetAnchoredPosition({leftX_[i] + shift, bottomY_[i] + std::round(lift)});
}

// Moves the speaker to a strip at the top during the flight and back afterwards. `flying_`
// remembers the last frame's state: on the way in the home layout is saved, on the way out it is
// restored once, and in between the strip is laid out each frame, so it follows the screen's size.
void SpeakerInFlight::LateUpdate() {
    auto* canvas = dynamic_cast<engine::RectTransform*>(&transform());
    if (!canvas || !astronaut || !bubble) return;
    // The first run's rock run: steering on, rocks sent, the player still without a level.
    const Manager* m = Manager::Instance;
    const bool now = m && m->canControlUpDownMovement && m->instantiateAsteroidsHandle.IsRunning() &&
                     Global::Instance && Global::Instance->player->level == 0;
    // Saved on the first frame of the flight and not later, when the strip's own layout would be
    // taken for home.
    if (now && !flying_) {
        astronautHome_ = astronaut->anchoredPosition();
        bubbleHome_ = bubble->anchoredPosition();
        bubbleSize_ = bubble->sizeDelta();
        if (words && words->text) {
            textHome_ = words->text->rectTransform()->anchoredPosition();
            textSize_ = words->text->rectTransform()->sizeDelta();
        }
    }
    if (!now) {
        // Restores just after a flight. Without this test the saved values, still unset before the
        // first flight, would be written over the normal layout.
        if (flying_) {
            astronaut->SetAnchoredPosition(astronautHome_);
            bubble->SetAnchoredPosition(bubbleHome_);
            bubble->SetSizeDelta(bubbleSize_);
            if (words && words->text) {
                words->text->rectTransform()->SetAnchoredPosition(textHome_);
                words->text->rectTransform()->SetSizeDelta(textSize_);
            }
            if (tail) tail->SetActive(true);
        }
        flying_ = false;
        return;
    }
    flying_ = true;
    // In canvas units from the screen's lower left corner: a strip along the top edge,
    // right of the astronaut, over the speed (the distance below it stays in view).
    const Vector2 size = canvas->size();
    // The strip starts at 38 to clear the astronaut and ends 2 units before the right edge, or
    // earlier at `widest`. With `widest` at 300, a canvas of 320 gives a width of 280 and one of
    // 480 gives 300.
    const float left = 38, right = std::min(size.x - 2, left + widest), width = right - left;
    constexpr float kInset = 6;
    // The bubble hangs by its lower left corner from the screen's: its size is its own.
    bubble->SetSizeDelta({width, bubble->sizeDelta().y});
    // The measuring text and the visible words get the same inset of 6 on each side, so the height
    // measured with one holds for the other.
    for (engine::Text* t : {measure.Get(), words && words->text ? words->text.Get() : nullptr})
        if (t) {
            t->rectTransform()->SetSizeDelta({-2 * kInset, -2 * kInset});
            t->rectTransform()->SetAnchoredPosition({0, 0});
        }
    float height = 22;
    if (measure && words) {
        measure->SetText(words->s);
        // The insets are added to the rounded-up height of the words, with 22 as the least: words
        // 30.4 high make a bubble of 43, words 9 high one of 22.
        height = std::max(height, std::ceil(measure->preferredSize().y) + 2 * kInset);
    }
    bubble->SetSizeDelta({width, height});
    // Positioned by its lower edge, so the height is taken off to keep the upper edge 2 units
    // below the screen's top, however many lines there are.
    bubble->SetAnchoredPosition({left, std::round(size.y - 2 - height)});
    const Vector2 body = astronaut->size();
    astronaut->SetAnchoredPosition({4 + body.x / 2, std::round(size.y - 2 - body.y / 2)});
    if (tail) tail->SetActive(false);
}

// Picks the sprite from the button's state each frame. Other code changes a face by setting
// `normal`, `pressed` or `disabled`, as LanguageChoice does; a sprite set on the image directly
// would be replaced here.
void ButtonLook::LateUpdate() {
    auto* button = GetComponent<engine::Selectable>();
    auto* image = GetComponent<engine::Image>();
    if (!button || !image) return;
    const auto* why = GetComponent<ButtonWhyNot>();
    // Grey also when ButtonWhyNot says that it cannot act, even though the button still takes
    // presses.
    const bool dimmed = !button->IsInteractable() || (why && !why->CanAct());
    // Grey goes before pressed, and pressed before normal. A state without a sprite falls through
    // to the next, and with no sprite at all the image stays as it is.
    const std::shared_ptr<engine::Sprite>& face = dimmed && disabled               ? disabled
                                                  : button->isPressed() && pressed ? pressed
                                                                                   : normal;
    if (face && image->sprite() != face) image->SetSprite(face);
}

void LanguageChoice::Add(std::string code, engine::Button& button) {
    engine::Text& mark = MakeText(button.transform(), "Chosen", "", {10, 10}, Look::kBody);
    mark.SetText("\u2713");  // a check mark
    mark.SetColor(Look::ink);
    Ui::Rect(mark).SetAnchors({0, 0.5f}, {0, 0.5f});
    Ui::Rect(mark).SetAnchoredPosition({11, 1});
    mark.gameObject().SetActive(false);
    // The button's ButtonLook may be missing, as on a button that is not in the Main style; then
    // just the check mark shows the choice.
    entries.push_back({std::move(code), button.GetComponent<ButtonLook>(), &mark.gameObject()});
}

void LanguageChoice::LateUpdate() {
    // No language is marked until one has been set, even if the player's data already holds a
    // code.
    const std::string* chosen = Language::isSet && Global::Instance ? &Global::Instance->player->lang : nullptr;
    const Look& look = Look::Get();
    for (Entry& e : entries) {
        const bool on = chosen && *chosen == e.code;
        // Changes the look's normal face and not the image, which ButtonLook would set back. The
        // pressed and disabled faces go on working as before.
        if (e.faces) e.faces->normal = on ? look.buttonChosen : look.button;
        if (e.mark && e.mark->activeSelf() != on) e.mark->SetActive(on);
    }
}

// Hides words while their box is too narrow for them, as when a window is growing. Just the text
// component is switched; the object stays active and the check goes on.
void ShowWhenFits::LateUpdate() {
    auto* text = GetComponent<engine::Text>();
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!text || !rect) return;
    float width = rect->size().x;
    // At full width the words show even if they are too long, or a long translation would never
    // appear. The half unit allows for a size that stops slightly short: with a full width of 172
    // they show from 171.5.
    bool fits = text->preferredSize().x <= width || (fullWidth > 0 && width >= fullWidth - 0.5f);
    if (text->enabled() != fits) text->SetEnabled(fits);
}

const std::shared_ptr<engine::Sprite>& ReadoutPlate::Face() {
    // Drawn on the first call and shared by the plates. The border of 2 leaves a single middle
    // pixel to stretch, so rim and corners keep their size.
    static const std::shared_ptr<engine::Sprite> face = [] {
        Picture p(5, 5, kClear);
        PictureDraw::FillRect(p, 0, 0, 5, 5, C('n'));
        for (int x : {0, 4})
            for (int y : {0, 4}) p.SetPixel(x, y, kClear);
        PictureDraw::FillRect(p, 1, 1, 3, 3, C('k'));
        return SpriteOf(p, {2, 2, 2, 2});
    }();
    return face;
}

ReadoutPlate& ReadoutPlate::Make(engine::Transform& parent, std::string name) {
    // Starts fully transparent and without size; LateUpdate shows it once there is something to
    // lie behind.
    engine::Image& image = Ui::CreateImage(parent, std::move(name), {0, 0}, Color::White().WithAlpha(0), Face());
    image.SetType(engine::ImageType::Sliced);
    image.SetRaycastTarget(false);
    Ui::Rect(image).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With the pivot in the lower left corner and the anchors in the parent's middle, LateUpdate
    // can write the plate's lower left corner and size directly.
    Ui::Rect(image).SetPivot({0, 0});
    return image.gameObject().AddComponent<ReadoutPlate>();
}

// Fits the plate around whatever its texts and pictures show at the moment. The box starts inside
// out and grows with each visible item, so a box still inside out at the end means nothing was
// visible, and the plate turns transparent.
void ReadoutPlate::LateUpdate() {
    auto* image = GetComponent<engine::Image>();
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    auto* parent = rect ? rect->parentRect() : nullptr;
    if (!image || !parent) return;
    // What shows, in the parent's units.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, shown = 0;
    auto cover = [&](engine::Vector3 a, engine::Vector3 b) {
        const engine::Vector3 p = parent->InverseTransformPoint(a), q = parent->InverseTransformPoint(b);
        x0 = std::min({x0, p.x, q.x}), y0 = std::min({y0, p.y, q.y});
        x1 = std::max({x1, p.x, q.x}), y1 = std::max({y1, p.y, q.y});
    };
    for (const auto& t : texts) {
        // Items that cannot be seen must not widen the plate: texts switched off, empty or fully
        // faded are passed over.
        if (!t || !t->isActiveAndEnabled() || t->text().empty() || t->color().a <= 0) continue;
        const engine::RectTransform& rt = *t->rectTransform();
        // The extent of the drawn words, not of their box, so the plate hugs short words in a wide
        // box.
        const engine::Rect ink = t->inkRect();
        cover(rt.TransformPoint({ink.x, ink.y, 0}), rt.TransformPoint({ink.x + ink.width, ink.y + ink.height, 0}));
        // The plate takes the strength of its most opaque text and so fades with the words; an
        // active picture counts as fully opaque.
        shown = std::max(shown, t->color().a);
    }
    for (const auto& r : pictures) {
        if (!r || !r->gameObject().activeInHierarchy()) continue;
        Vector2 c[4];
        r->GetWorldCorners(c);
        cover({c[0].x, c[0].y, 0}, {c[2].x, c[2].y, 0});
        shown = 1;
    }
    if (shown <= 0 || x1 < x0) {
        image->SetColor(Color::White().WithAlpha(0));
        return;
    }
    // Whole units, so the rim stays one pixel of the look.
    const engine::Rect home = parent->rect();
    const Vector2 middle{home.x + home.width / 2, home.y + home.height / 2};
    // Rounded outwards, so the padding is never less than asked. With a padding of 3, items from
    // 10.4 to 50.2 give a plate from 7 to 54, 47 wide.
    const float left = std::floor(x0 - padding), bottom = std::floor(y0 - padding);
    const float right = std::ceil(x1 + padding), top = std::ceil(y1 + padding);
    // The box is measured from the parent's pivot, the anchors are in its middle, so the middle is
    // taken off: a left edge of 7 with the middle at 50 gives -43.
    rect->SetAnchoredPosition({left - middle.x, bottom - middle.y});
    rect->SetSizeDelta({right - left, top - bottom});
    image->SetColor(Color::White().WithAlpha(opacity * std::min(shown, 1.0f)));
}

// Sets the active children side by side, centred as a group on the row's middle. The first pass
// adds up the widths, because the starting point depends on the total; the second places them.
// Hidden children take no space, so the row closes up when one goes.
void CentredRow::LateUpdate() {
    std::vector<std::pair<engine::RectTransform*, float>> items;
    float total = 0;
    for (engine::Transform* c : transform().children()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(c);
        if (!rect || !c->gameObject().activeSelf()) continue;
        const auto* text = c->gameObject().GetComponent<engine::Text>();
        // A text counts by the width of its words, up to that of its box; other children count by
        // their box.
        const float width = text ? std::min(text->preferredSize().x, rect->size().x) : rect->size().x;
        total += (items.empty() ? 0 : gap) + width;
        items.emplace_back(rect, width);
    }
    float x = -total / 2;
    for (auto& [rect, width] : items) {
        const auto* text = rect->gameObject().GetComponent<engine::Text>();
        // Words sit in their box as their alignment puts them; the box is placed so that they
        // take their place in the row.
        const float inBox = text ? rect->size().x / 2 - width / 2 : 0;
        // The anchor values run left, centre, right within each line, so the remainder by 3 gives
        // the horizontal side whatever the vertical one.
        const int a = text ? static_cast<int>(text->alignment()) % 3 : 1;
        // Words 40 wide in a box of 100 leave 30 free on each side of the middle. Left-aligned
        // words need the box 30 further right, right-aligned ones 30 further left, for the words
        // to land in their slot.
        const float shift = a == 0 ? inBox : a == 2 ? -inBox : 0;
        const float centre = std::round(x + width / 2 + shift);
        if (rect->anchoredPosition().x != centre) rect->SetAnchoredPosition({centre, rect->anchoredPosition().y});
        x += width + gap;
    }
}

void FitWidth::LateUpdate() {
    auto* parent = dynamic_cast<engine::RectTransform*>(transform().parent());
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!parent || !rect) return;
    // `margin` is for both sides together. With a margin of 20 and `widest` at 240, a parent of
    // 200 gives 180 and a parent of 300 gives 240.
    const float width = std::round(std::min(parent->size().x - margin, widest));
    if (rect->sizeDelta().x != width) rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// The wanted place. LateUpdate owns the x position from here on and returns to this value each
// frame.
void StayOnScreen::Start() { homeX_ = transform().localPosition().x; }

void StayOnScreen::LateUpdate() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    // The topmost transform stands for the screen, so this works where the root of the hierarchy
    // is the canvas.
    engine::Transform* top = &transform();
    while (top->parent()) top = top->parent();
    auto* screen = dynamic_cast<engine::RectTransform*>(top);
    if (!rect || !screen) return;
    const engine::Vector3 at = transform().localPosition();
    // Back home before measuring, so the shift is worked out from the wanted place and vanishes
    // when there is room again. Height and depth are kept, and other code may move those.
    transform().SetLocalPosition({homeX_, at.y, at.z});
    Vector2 mine[4], all[4];
    rect->GetWorldCorners(mine);
    screen->GetWorldCorners(all);
    // World units of one canvas unit, from the screen's own width.
    const float unit = screen->size().x > 0 ? (all[2].x - all[0].x) / screen->size().x : 1;
    // `left` above zero is how far the object sticks out on the left, `right` below zero how far
    // on the right. On a screen from 0 to 320 with a margin of 4, an object from 300 to 330 gives
    // a right of -14 and moves to 286 to 316. When both sides stick out, the left edge wins.
    const float left = all[0].x + margin * unit - mine[0].x, right = all[2].x - margin * unit - mine[2].x;
    float shift = left > 0 ? left : right < 0 ? right : 0;
    if (shift == 0) return;
    engine::Vector3 world = transform().position();
    world.x += shift;
    transform().SetPosition(world);
    // The shift was in world units and may leave a fraction, so the result is rounded in the
    // parent's units.
    const engine::Vector3 local = transform().localPosition();
    transform().SetLocalPosition({std::round(local.x), local.y, local.z});
}

// The larger of the two ratios, so that something of the reference size covers the screen both
// ways and runs over in one of them: 1.5 times the reference width and 1.2 times its height give
// 1.5. An empty size gives 1 instead of shrinking the object to nothing.
float CoverFit::ScaleFor(Vector2 size) {
    float s =
        std::max(size.x / engine::Canvas::kReferenceResolution.x, size.y / engine::Canvas::kReferenceResolution.y);
    return s > 0 ? s : 1;
}

void CoverFit::LateUpdate() {
    auto* parent = dynamic_cast<engine::RectTransform*>(transform().parent());
    if (!parent) return;
    // The whole screen, the bands outside the safe area too.
    const engine::Rect screen = parent->filledRect();
    float s = ScaleFor(screen.size());
    if (transform().localScale().x != s) transform().SetLocalScale({s, s, 1});
    if (auto* rt = dynamic_cast<engine::RectTransform*>(&transform())) {
        const engine::Rect own = parent->rect();
        // The anchored position counts from the parent's own rectangle, while the screen's may
        // reach further on one side, so the distance between the two middles is what centres the
        // object on the screen.
        const engine::Vector2 shift = screen.center() - own.center();
        if (rt->anchoredPosition() != shift) rt->SetAnchoredPosition(shift);
    }
}

}  // namespace floemark::kit
