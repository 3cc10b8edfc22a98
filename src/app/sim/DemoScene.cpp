/*
 * Builds a scene from nothing but code: character maps, noise and random dots are painted into
 * pictures, the pictures become sprites, and the sprites go onto objects. Two small components
 * then animate it. Sway moves each ship in Update, and Tether reads both ships in LateUpdate to
 * place the rope's ends and the ice, so the ships must be built before the tether. The interface
 * part wires a button and a switch to callbacks that run long after the builder has returned,
 * which is why they hold Ref handles and a shared counter instead of references to locals.
 */
#include "app/sim/DemoScene.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Ui.h"

namespace floemark {

using namespace engine;

namespace {

// A picture from rows of characters, top row first; each character names a colour of the
// key, and characters not in it are clear.
Picture FromRows(const std::vector<std::string>& rows, const std::map<char, Pixel>& key) {
    // The longest row sets the width, so rows may differ in length; a short one leaves its right
    // end clear. No rows give a 0 by 0 picture.
    int w = 0;
    for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
    int h = static_cast<int>(rows.size());
    Picture p(w, h);
    // Rows count down from the top but the picture's y counts up, hence h - 1 - y: in the 13-row
    // ship, row 0 lands on y 12 and the flames in row 12 on y 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(y)].size()); ++x)
            if (auto it = key.find(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]); it != key.end())
                p.SetPixel(x, h - 1 - y, it->second);
    return p;
}

Picture Ship() {
    return FromRows(
        {
            ".....ww.....",
            "....wccw....",
            "....wccw....",
            "...wwwwww...",
            "...wbwwbw...",
            "..wwbwwbww..",
            ".wwwbwwbwww.",
            "wwgwwwwwwgww",
            "wg.wwwwww.gw",
            "g..gwwwwg..g",
            "....g..g....",
            "....o..o....",
            "....y..y....",
        },
        {{'w', {230, 232, 240, 255}},
         {'c', {90, 200, 255, 255}},
         {'b', {60, 90, 200, 255}},
         {'g', {120, 124, 140, 255}},
         {'o', {255, 140, 40, 255}},
         {'y', {255, 230, 90, 255}}});
}

Picture Ice() {
    return FromRows(
        {
            "....dddddddddd....",
            "..ddllllllllllldd.",
            ".dlwwlllllllllllld",
            "dlwwlllllllwlllld.",
            "dllllllllllllllld.",
            "dlllllwlllllllllld",
            "dlllllllllllllllld",
            "ddllllllllllllwld.",
            ".dlllllllllllllld.",
            "..dddllllllllddd..",
            ".....dddddddd.....",
        },
        {{'d', {70, 150, 200, 255}}, {'l', {170, 225, 250, 255}}, {'w', {250, 255, 255, 255}}});
}

// Banded noise for a planet, square, filling the whole picture (the mask makes it round).
Picture Planet(int size) {
    Picture p(size, size);
    Pixel bands[] = {{160, 90, 60, 255}, {200, 130, 80, 255}, {230, 180, 120, 255}, {140, 70, 50, 255}};
    for (int y = 0; y < size; ++y) {
        // One sample per row makes the bands run across; the weaker sample below, which also
        // varies with x, only frays their edges.
        float v = PerlinNoise(0.3f, y * 0.15f);
        for (int x = 0; x < size; ++x) {
            float n = v + 0.15f * PerlinNoise(x * 0.2f, y * 0.2f + 10);
            // Noise may leave the range 0 to 1, so it is clamped below to keep the index from
            // going negative and wrapped above. An n of 0.6 gives 2.4 and picks band 2; an n of
            // 1.02 gives 4.08 and wraps to band 0.
            p.SetPixel(x, y, bands[static_cast<int>(std::max(0.0f, n) * 4) % 4]);
        }
    }
    return p;
}

Picture Disc(int size) {
    Picture p(size, size);
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Distances are taken from pixel centres, so the disc is symmetric. At size 48 the
            // radius is 24: pixel (0, 23) gives 552.5 against 576 and is filled, while the corner
            // (0, 0) gives 1104.5 and stays clear.
            if (dx * dx + dy * dy <= r * r) p.SetPixel(x, y, {255, 255, 255, 255});
        }
    return p;
}

Picture Stars(int w, int h) {
    // A fixed seed repeats the same number sequence, so the sky does not change from run to run.
    SeededRandom rnd(3);
    Picture p(w, h);
    // One star for every 300 pixels: 360 by 560 gives 672. Two may fall on one pixel, where the
    // later one replaces the earlier.
    for (int i = 0; i < w * h / 300; ++i) {
        uint8_t b = static_cast<uint8_t>(rnd.Next(90, 256));
        // The blue tint is added as an int and capped before narrowing; a brightness of 250 would
        // otherwise become 280 and wrap to 24.
        p.SetPixel(rnd.Next(0, w), rnd.Next(0, h), {b, b, static_cast<uint8_t>(std::min(255, b + 30)), 255});
    }
    return p;
}

// Sways its object up and down.
class Sway : public Component {
public:
    Sway(float amplitude, float speed, float phase) : amplitude_(amplitude), speed_(speed), phase_(phase) {}
    // The resting place is read once here, so the object must be positioned before Start runs.
    void Start() override { base_ = transform().localPosition(); }
    void Update() override {
        // Each frame offsets the resting place, not the last position, so the sway cannot drift.
        Vector3 p = base_;
        p.y += amplitude_ * std::sin(Time::time() * speed_ + phase_);
        transform().SetLocalPosition(p);
        // The tilt runs at 0.7 of the bobbing speed, so the two fall out of step and the motion
        // looks less mechanical.
        transform().SetLocalRotation(4 * std::sin(Time::time() * speed_ * 0.7f + phase_));
    }

private:
    float amplitude_, speed_, phase_;
    Vector3 base_;
};

// Keeps the tether between the ships and the ice on it, slid toward the lower ship.
class Tether : public Component {
public:
    Tether(Transform& left, Transform& right, Transform& ice) : left_(&left), right_(&right), ice_(&ice) {}
    // Waiting for LateUpdate lets the ships finish their Update first; otherwise the rope could
    // trail them by a frame.
    void LateUpdate() override {
        if (!left_ || !right_ || !ice_) return;
        Vector3 a = left_->position() + Vector3{0.05f, -0.02f, 0}, b = right_->position() + Vector3{-0.05f, -0.02f, 0};
        // Relies on a LineRenderer on the same object, which BuildDemoScene adds before this
        // component.
        auto* line = GetComponent<LineRenderer>();
        line->SetPosition(0, a);
        line->SetPosition(1, b);
        // Level ships put the ice in the middle. With the left end 0.25 higher, t is 0.7, nearer
        // the lower right ship. The demo's ships differ by at most 0.5 in height, which keeps t
        // between 0.1 and 0.9.
        float t = 0.5f + (a.y - b.y) * 0.8f;
        ice_->SetPosition(Vector3::Lerp(a, b, t) + Vector3{0, -0.06f, 0});
        // Turns the ice to lie along the rope; atan2 answers in radians, so the angle is
        // converted.
        ice_->SetRotation(std::atan2(b.y - a.y, b.x - a.x) * kRad2Deg);
    }

private:
    Ref<Transform> left_, right_, ice_;
};

}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().SetBackgroundColor(Color::Bytes(10, 12, 30));

    GameObject& stars = scene.CreateObject("Stars");
    auto& starSprite = stars.AddComponent<SpriteRenderer>(Sprite::FromPicture(Stars(360, 560), {0.5f, 0.5f}, 100));
    // A layer below the default keeps the stars behind everything else in the scene.
    starSprite.SetSortingLayer(-1);

    // A planet cut round by a mask of a disc.
    GameObject& planet = scene.CreateObject("Planet");
    planet.transform().SetPosition({0.85f, -0.2f, 0});
    auto& planetSprite = planet.AddComponent<SpriteRenderer>(Sprite::FromPicture(Planet(48), {0.5f, 0.5f}, 50));
    planetSprite.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    // The mask is a child of the planet, so it moves along with it. Both pictures share the size
    // 48 and the scale argument 50, so the disc fits the planet's square exactly.
    GameObject& planetMask = scene.CreateObject("PlanetMask", &planet.transform());
    planetMask.AddComponent<SpriteMask>(Sprite::FromPicture(Disc(48), {0.5f, 0.5f}, 50));

    auto shipSprite = Sprite::FromPicture(Ship(), {0.5f, 0.5f}, 40);
    GameObject& left = scene.CreateObject("ShipLeft");
    left.transform().SetPosition({-0.9f, 1.1f, 0});
    left.AddComponent<SpriteRenderer>(shipSprite).SetSortingOrder(2);
    left.AddComponent<Sway>(0.25f, 1.3f, 0.0f);
    GameObject& right = scene.CreateObject("ShipRight");
    right.transform().SetPosition({0.9f, 1.1f, 0});
    auto& rightSprite = right.AddComponent<SpriteRenderer>(shipSprite);
    rightSprite.SetSortingOrder(2);
    rightSprite.SetFlipX(true);
    // Speed and phase differ from the left ship's, so the heights keep changing against each other
    // and the ice slides back and forth.
    right.AddComponent<Sway>(0.25f, 1.1f, 2.0f);

    GameObject& ice = scene.CreateObject("Ice");
    // The pivot is at the top middle, so the block hangs below the point Tether gives it. Order 1
    // draws it beneath the ships, which use 2.
    ice.AddComponent<SpriteRenderer>(Sprite::FromPicture(Ice(), {0.5f, 1.0f}, 40)).SetSortingOrder(1);

    GameObject& tether = scene.CreateObject("Tether");
    auto& line = tether.AddComponent<LineRenderer>();
    line.SetWidth(0.025f);
    line.SetColor(Color::Bytes(255, 220, 120));
    tether.AddComponent<Tether>(left.transform(), right.transform(), ice.transform());

    // The interface.
    Canvas& canvas = Ui::CreateCanvas(scene, "Canvas", 10);
    Transform& root = canvas.transform();
    Text& title = Ui::CreateText(root, "Title", "Floemark: drawing demo", 16, {260, 36});
    // Anchored to the top middle of the canvas, so negative offsets go down; the controls further
    // on anchor to the bottom and use positive ones.
    Ui::Rect(title).SetAnchors({0.5f, 1}, {0.5f, 1});
    Ui::Rect(title).SetAnchoredPosition({0, -26});
    title.SetColor(Color::Bytes(120, 230, 250));
    auto& pulse = title.gameObject().AddComponent<PulseAnimation>();
    // Stays off until the switch below enables it.
    pulse.SetEnabled(false);

    struct Line {
        const char* name;
        const char* text;
        float y;
    };
    for (const Line& l : {Line{"TextPolish", "Zażółć gęślą jaźń", -56},
                          Line{"TextRussian", "Съешь же ещё этих мягких французских булок", -74},
                          Line{"TextEnglish", "The quick brown fox jumps over the lazy dog", -92}}) {
        Text& t = Ui::CreateText(root, l.name, l.text, 8, {260, 16});
        Ui::Rect(t).SetAnchors({0.5f, 1}, {0.5f, 1});
        Ui::Rect(t).SetAnchoredPosition({0, l.y});
    }
    Text& story =
        Ui::CreateText(root, "TextStory",
                       "Tow a block of ice between two ships through the asteroid fields of the Solar System. "
                       "Long texts use DejaVu Sans and wrap inside their box.",
                       6, {240, 40}, TextAnchor::UpperCenter);
    story.SetFont(Font::Sans());
    story.SetColor(Color::Bytes(210, 210, 220));
    Ui::Rect(story).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(story).SetAnchoredPosition({0, 150});

    // The count is shared because the callback outlives this function; going through the pointer
    // also lets a lambda that is not mutable change it.
    auto presses = std::make_shared<int>(0);
    Button& button = Ui::CreateButton(root, "ButtonPress", "Press me", {130, 28});
    Ui::Rect(button).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(button).SetAnchoredPosition({0, 30});
    // Find is dereferenced unchecked, so this depends on CreateButton naming its caption object
    // "Text".
    Ref<Text> label = button.transform().Find("Text")->gameObject().GetComponent<Text>();
    Ref<Image> face = button.gameObject().GetComponent<Image>();
    button.onClick.AddListener(button, [presses, label, face] {
        ++*presses;
        if (label) label->SetText("Pressed " + std::to_string(*presses) + (*presses == 1 ? " time" : " times"));
        // Odd presses turn the button green, even ones red.
        if (face) face->SetColor(*presses % 2 ? Color::Bytes(60, 150, 90) : Color::Bytes(150, 70, 90));
    });

    Toggle& toggle = Ui::CreateToggle(root, "TogglePulse", "Pulse the title", {130, 16});
    Ui::Rect(toggle).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(toggle).SetAnchoredPosition({0, 66});
    Ref<PulseAnimation> pulseRef(&pulse);
    // The handle is tested on each change because the title may be gone while the switch still
    // works.
    toggle.onValueChanged.AddListener(toggle, [pulseRef](bool on) {
        if (pulseRef) pulseRef->SetEnabled(on);
    });

    InputField& field = Ui::CreateInputField(root, "InputName", {130, 20}, "Your name", 12);
    Ui::Rect(field).SetAnchors({0.5f, 0}, {0.5f, 0});
    Ui::Rect(field).SetAnchoredPosition({0, 94});
}

}  // namespace floemark
