#include "scene/WindowKit.h"

#include <cmath>

#include "engine/art/PictureDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Ui.h"
#include "game/localisation/LanguageTables.h"
#include "game/ui/ButtonGrayed.h"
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

Pixel P(Color c) { return Pixel::FromColor(c); }
constexpr Pixel kClear{0, 0, 0, 0};

// Cuts the four corner pixels: frames look rounded.
void CutCorners(Picture& p) {
    int w = p.width() - 1, h = p.height() - 1;
    for (int x : {0, w})
        for (int y : {0, h}) p.SetPixel(x, y, kClear);
}

// A rounded frame: an outline with its corner pixels cut, a face, a light top row and a
// shaded bottom of `lip` rows.
Picture Frame(int w, int h, Color outline, Color face, Color light, Color shade, int lip) {
    Picture p(w, h, kClear);
    PictureDraw::FillRect(p, 0, 0, w, h, P(outline));
    CutCorners(p);
    PictureDraw::FillRect(p, 1, 1, w - 2, h - 2, P(face));
    PictureDraw::FillRect(p, 1, h - 2, w - 2, 1, P(light));
    PictureDraw::FillRect(p, 1, 1, w - 2, lip, P(shade));
    return p;
}

Picture PanelPicture() {
    Picture p(16, 16, kClear);
    PictureDraw::FillRect(p, 0, 0, 16, 16, P(Look::ink));
    CutCorners(p);
    PictureDraw::FillRect(p, 1, 1, 14, 14, P(Look::steel));
    PictureDraw::FillRect(p, 1, 14, 14, 1, P(Look::frost));  // light from above left
    PictureDraw::FillRect(p, 1, 1, 1, 14, P(Look::frost));
    PictureDraw::FillRect(p, 3, 3, 10, 10, P(Look::ink));
    PictureDraw::FillRect(p, 4, 4, 8, 8, P(Look::panel));
    return p;
}

Picture SmallFramePicture() {
    Picture p(10, 10, kClear);
    PictureDraw::FillRect(p, 0, 0, 10, 10, P(Look::ink));
    CutCorners(p);
    PictureDraw::FillRect(p, 1, 1, 8, 8, P(Look::amber));
    PictureDraw::FillRect(p, 2, 2, 6, 6, P(Look::panel));
    return p;
}

Picture CoverPicture() {
    Picture p(12, 12, kClear);
    PictureDraw::FillRect(p, 0, 0, 12, 12, P(Look::darkGrey.WithAlpha(0.9f)));
    CutCorners(p);
    PictureDraw::FillRect(p, 1, 1, 10, 10, P(Look::grey.WithAlpha(0.72f)));
    return p;
}

Picture TogglePicture(bool on) {
    Picture p(24, 12, kClear);
    Color track = on ? Look::green : Look::darkGrey;
    PictureDraw::FillRect(p, 0, 0, 24, 12, P(Look::ink));
    CutCorners(p);
    PictureDraw::FillRect(p, 1, 1, 22, 10, P(track));
    int knob = on ? 13 : 1;
    PictureDraw::FillRect(p, knob, 1, 10, 10, P(Look::ink));
    PictureDraw::FillRect(p, knob + 1, 2, 8, 8, P(on ? Look::text : Look::grey));
    PictureDraw::FillRect(p, knob + 1, 8, 8, 1, P(on ? Color::White() : Look::textDim));
    return p;
}

Picture PadlockPicture() {
    Picture p(11, 13, kClear);
    PictureDraw::StrokeRect(p, 2, 6, 7, 7, P(Look::ink), 1);
    PictureDraw::StrokeRect(p, 3, 6, 5, 6, P(Look::textDim), 1);
    PictureDraw::FillRect(p, 0, 0, 11, 8, P(Look::ink));
    PictureDraw::FillRect(p, 1, 1, 9, 6, P(Look::amber));
    PictureDraw::FillRect(p, 1, 6, 9, 1, P(Look::text));
    PictureDraw::FillRect(p, 5, 2, 1, 3, P(Look::ink));
    return p;
}

Picture CrossPicture() {
    Picture p = Frame(12, 12, Look::ink, Look::red, Color(1, 0.6f, 0.6f), Color(0.6f, 0.12f, 0.16f), 1);
    PictureDraw::Line(p, 3, 3, 8, 8, P(Look::text));
    PictureDraw::Line(p, 3, 8, 8, 3, P(Look::text));
    PictureDraw::Line(p, 4, 3, 8, 7, P(Look::text));
    PictureDraw::Line(p, 4, 8, 8, 4, P(Look::text));
    return p;
}

// Points down; its tip is the bottom middle.
Picture PointerPicture() {
    Picture p(21, 24, kClear);
    PictureDraw::FillRect(p, 7, 11, 7, 12, P(Look::amber));
    // The head widens from the tip at the bottom row up to the stem.
    for (int row = 0; row < 10; ++row) PictureDraw::FillRect(p, 10 - row, row + 1, 2 * row + 1, 1, P(Look::amber));
    PictureDraw::FillRect(p, 8, 12, 2, 10, P(Look::text));  // a glint along the stem
    PictureDraw::Outline(p, P(Look::ink));
    return p;
}

}  // namespace

std::shared_ptr<engine::Sprite> SpriteOf(Picture picture, engine::SpriteBorder border) {
    auto texture = engine::Texture::FromPicture(std::move(picture));
    engine::Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return engine::Sprite::Create(texture, whole, {0.5f, 0.5f}, engine::Sprite::kDefaultPixelsPerUnit, border);
}

const Look& Look::Get() {
    static const Look look{
        .panelFrame = SpriteOf(PanelPicture(), {4, 4, 4, 4}),
        .titleTab = SpriteOf(Frame(12, 12, ink, blue, sky, deepBlue, 1), {4, 4, 4, 4}),
        .button = SpriteOf(Frame(12, 12, ink, blue, sky, deepBlue, 2), {4, 4, 4, 4}),
        .buttonQuiet = SpriteOf(Frame(12, 12, ink, steel, frost, darkGrey, 2), {4, 4, 4, 4}),
        .cover = SpriteOf(CoverPicture(), {3, 3, 3, 3}),
        .toggleOff = SpriteOf(TogglePicture(false)),
        .toggleOn = SpriteOf(TogglePicture(true)),
        .smallFrame = SpriteOf(SmallFramePicture(), {3, 3, 3, 3}),
        .padlock = SpriteOf(PadlockPicture()),
        .cross = SpriteOf(CrossPicture()),
        .pointer = engine::Sprite::Create(engine::Texture::FromPicture(PointerPicture()), {0.5f, 0}),
    };
    return look;
}

// ---- texts ----------------------------------------------------------------------------

std::string TextOf(std::string_view key) {
    auto words = LanguageTables::Text("en", key);
    return std::string(words ? *words : key);
}

void SetTextKey(engine::Text& text, std::string_view key) {
    // Until the texts follow the chosen language, the English words of the key.
    text.SetText(TextOf(key));
}

engine::Text& MakeText(engine::Transform& parent, std::string name, std::string_view key, Vector2 size, int fontSize,
                       engine::TextAnchor alignment) {
    engine::Text& t = Ui::CreateText(parent, std::move(name), "", fontSize, size, alignment);
    t.SetColor(Look::text);
    t.SetRaycastTarget(false);
    if (!key.empty()) SetTextKey(t, key);
    return t;
}

// ---- controls -------------------------------------------------------------------------

engine::Image& MakePanel(engine::Transform& parent, std::string name, Vector2 size) {
    engine::Image& image = Ui::CreateImage(parent, std::move(name), size, Color::White(), Look::Get().panelFrame);
    image.SetType(engine::ImageType::Sliced);
    return image;
}

engine::Button& MakeButton(engine::Transform& parent, std::string name, std::string_view key, Vector2 size,
                           std::function<void()> onClick, ButtonStyle style) {
    engine::Scene::BuildScope scope(parent.gameObject().scene());
    engine::Button& b = Ui::CreateButton(parent, std::move(name), "", size, std::move(onClick));
    auto* image = b.gameObject().GetComponent<engine::Image>();
    image->SetSprite(style == ButtonStyle::Main ? Look::Get().button : Look::Get().buttonQuiet);
    image->SetType(engine::ImageType::Sliced);
    image->SetColor(Color::White());
    if (engine::Transform* label = b.transform().Find("Text")) {
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetColor(Look::text);
        // Sits on the face, above the button's lower lip.
        Ui::Rect(*text).SetAnchoredPosition({0, 1});
        if (!key.empty()) SetTextKey(*text, key);
    }
    return b;
}

engine::Toggle& MakeToggle(engine::Transform& parent, std::string name, std::string_view key, Vector2 size, bool isOn) {
    engine::Scene::BuildScope scope(parent.gameObject().scene());
    engine::Toggle& t = Ui::CreateToggle(parent, std::move(name), "", size, isOn);
    const Look& look = Look::Get();
    if (engine::Transform* bg = t.transform().Find("Background")) {
        auto& rect = static_cast<engine::RectTransform&>(*bg);
        rect.SetSizeDelta({24, 12});
        rect.SetAnchoredPosition({12, 0});
        auto* image = bg->gameObject().GetComponent<engine::Image>();
        image->SetSprite(look.toggleOff);
        image->SetColor(Color::White());
    }
    if (engine::Transform* check = t.transform().Find("Background/Checkmark")) {
        static_cast<engine::RectTransform&>(*check).StretchToParent();
        check->gameObject().GetComponent<engine::Image>()->SetSprite(look.toggleOn);
    }
    if (engine::Transform* label = t.transform().Find("Label")) {
        auto& rect = static_cast<engine::RectTransform&>(*label);
        rect.SetAnchoredPosition({30, 0});
        rect.SetSizeDelta({size.x - 30, size.y});
        auto* text = label->gameObject().GetComponent<engine::Text>();
        text->SetColor(Look::text);
        if (!key.empty()) SetTextKey(*text, key);
    }
    return t;
}

namespace {

// Fills `root` (stretched over its parent) with the grey cover.
void BuildCover(engine::GameObject& root) {
    Ui::Rect(root).StretchToParent();
    auto& image = root.AddComponent<engine::Image>(Look::Get().cover);
    image.SetType(engine::ImageType::Sliced);
    auto& cover = root.AddComponent<ButtonGrayed>();
    auto& button = root.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    button.onClick.AddListener(cover, [c = engine::Ref<ButtonGrayed>(&cover)] {
        if (c) c->PlayWrong();
    });
    engine::Image& lock = Ui::CreateImage(root.transform(), "Padlock", {11, 13}, Color::White(), Look::Get().padlock);
    lock.SetRaycastTarget(false);
}

}  // namespace

engine::GameObject& AddGreyCover(engine::GameObject& button) {
    engine::Scene::BuildScope scope(button.scene());
    engine::GameObject& root = Ui::CreateObject(button.transform(), "ButtonGrayed");
    BuildCover(root);
    return root;
}

engine::Template GreyCoverTemplate() { return Ui::MakeTemplate("ButtonGrayed", BuildCover); }

engine::Template NotUnlockedTemplate() {
    return Ui::MakeTemplate("TextNotUnlocked", [](engine::GameObject& root) {
        Vector2 size{80, 50};
        Ui::Rect(root).SetSizeDelta(size);
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.SetSortingOrder(210);
        root.AddComponent<TextNotUnlocked>();
        // The visible words first, their shadow second, drawn just beneath them.
        engine::Text& top = MakeText(root.transform(), "Text", "info_notunlocked", size, Look::kBody);
        top.SetColor(Look::amber);
        engine::Text& shadow = MakeText(top.transform(), "Shadow", "info_notunlocked", size, Look::kBody);
        shadow.SetColor(Look::ink);
        Ui::Rect(shadow).SetAnchoredPosition({1, -1});
        auto& below = shadow.gameObject().AddComponent<engine::Canvas>();
        below.SetOverrideSorting(true);
        below.SetSortingOrder(209);
    });
}

// ---- windows --------------------------------------------------------------------------

engine::Transform& MakeWindowLayer(engine::Scene& scene) {
    return Ui::CreateCanvas(scene, "CanvasWindows", 130).transform();
}

Window BuildWindow(engine::Transform& parent, const WindowSpec& spec) {
    engine::Scene& scene = parent.gameObject().scene();
    engine::Scene::BuildScope scope(scene);
    const Look& look = Look::Get();
    Window w;

    engine::Image& panel = MakePanel(parent, spec.name, spec.size);
    w.object = &panel.gameObject();
    auto& canvas = w.object->AddComponent<engine::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(125);

    // Under the title tab, inside the frame.
    constexpr float kTop = 20, kSide = 8, kBottom = 8;
    Vector2 inside = spec.contentSize.SqrLength() > 0 ? spec.contentSize
                                                      : Vector2{spec.size.x - 2 * kSide, spec.size.y - kTop - kBottom};
    int fix = static_cast<int>(std::lround(-(kTop - kBottom) / 2));

    if (!spec.titleKey.empty()) {
        // A tab across the top edge that grows with the panel; its words show once they fit.
        engine::Image& tab = Ui::CreateImage(panel.transform(), "Title", {0, 0}, Color::White(), look.titleTab);
        tab.SetType(engine::ImageType::Sliced);
        Ui::Rect(tab).SetAnchors({0, 1}, {1, 1});
        Ui::Rect(tab).SetSizeDelta({-28, 24});
        Ui::Rect(tab).SetAnchoredPosition({0, -2});
        engine::Text& title = MakeText(tab.transform(), "Text", spec.titleKey, {0, 0}, Look::kTitle);
        Ui::Rect(title).StretchToParent();
        Ui::Rect(title).SetAnchoredPosition({0, 1});
        title.SetWrap(false);
        title.gameObject().AddComponent<ShowWhenFits>();
        w.title = &title;
    }

    engine::GameObject& content = Ui::CreateObject(panel.transform(), "Content");
    Ui::Rect(content).SetSizeDelta(inside);
    Ui::Rect(content).SetAnchoredPosition({0, static_cast<float>(fix)});
    w.content = &Ui::Rect(content);

    auto& system = w.object->AddComponent<WindowsSystem>();
    w.system = &system;
    system.windowSize = spec.size;
    system.contentSize = inside;
    system.contentPositionFix = fix;
    system.windowSmallSize = spec.smallSize;
    system.canBeClosedByESC = spec.canBeClosedByESC;
    system.canCloseOtherWindows = spec.canCloseOtherWindows;
    system.disableButtonWhenClosed = spec.disableButtonWhenClosed;
    system.Window_Content = &content;
    if (w.title) system.Window_Title = &w.title->transform().parent()->gameObject();
    engine::Ref<WindowsSystem> toggle(&system);

    if (spec.closeCross) {
        engine::Button& close = Ui::CreateButton(content.transform(), "Close", "", {12, 12}, [toggle] {
            if (toggle) toggle->WindowChangeState();
        });
        auto* image = close.gameObject().GetComponent<engine::Image>();
        image->SetSprite(look.cross);
        image->SetColor(Color::White());
        close.transform().Find("Text")->gameObject().SetActive(false);
        Ui::Rect(close).SetAnchors({1, 1}, {1, 1});
        // Hangs from the content's upper right corner; with the usual content area that is
        // just inside the panel's corner.
        Ui::Rect(close).SetAnchoredPosition({-2, 10});
        w.close = &close;
    }

    if (!spec.buttonKey.empty()) {
        engine::Button& b = MakeButton(parent, spec.name + "Button", spec.buttonKey, {std::min(spec.size.x - 40, 120.0f), 22},
                                       spec.onButton);
        auto& order = b.gameObject().AddComponent<engine::Canvas>();
        order.SetOverrideSorting(true);
        order.SetSortingOrder(125);
        Ui::Rect(b).SetAnchoredPosition({0, -spec.size.y / 2});
        if (spec.disableButtonWhenClosed) b.gameObject().SetActive(false);
        system.Window_Button = &b;
        w.button = &b;
    }
    return w;
}

Vector2 ContentSize(const Window& w) { return w.system ? w.system->contentSize : Vector2{}; }

// ---- helpers for overlays -------------------------------------------------------------

void HintPointer::Start() { home_ = transform().localPosition(); }

void HintPointer::LateUpdate() {
    // A slow bob of two units, in whole units so the pixels stay sharp.
    float bob = std::round(2.0f * (0.5f + 0.5f * std::sin(engine::Time::time() * 6.0f)));
    engine::Transform* parent = transform().parent();
    if (target && parent) {
        engine::Vector2 corners[4];
        target->GetWorldCorners(corners);
        engine::Vector2 topMiddle = (corners[1] + corners[2]) * 0.5f;
        engine::Vector3 local = parent->InverseTransformPoint({topMiddle.x, topMiddle.y, 0});
        transform().SetLocalPosition({std::round(local.x), std::round(local.y + gap + bob), 0});
        return;
    }
    transform().SetLocalPosition({home_.x, home_.y + bob, home_.z});
}

void ShowWhenFits::LateUpdate() {
    auto* text = GetComponent<engine::Text>();
    auto* rect = dynamic_cast<engine::RectTransform*>(&transform());
    if (!text || !rect) return;
    bool fits = text->preferredSize().x <= rect->size().x;
    if (text->enabled() != fits) text->SetEnabled(fits);
}

float CoverFit::ScaleFor(Vector2 size) {
    float s = std::max(size.x / engine::Canvas::kReferenceResolution.x, size.y / engine::Canvas::kReferenceResolution.y);
    return s > 0 ? s : 1;
}

void CoverFit::LateUpdate() {
    auto* parent = dynamic_cast<engine::RectTransform*>(transform().parent());
    if (!parent) return;
    float s = ScaleFor(parent->size());
    if (transform().localScale().x != s) transform().SetLocalScale({s, s, 1});
}

}  // namespace floemark::kit
