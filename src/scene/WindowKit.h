// The window kit: how the scene's builders make the game's dialogs and controls in its one
// pixel look. A dialog is a few lines:
//
//   kit::Window w = kit::BuildWindow(*parts.windowLayer, {.name = "WindowCredits",
//                                                         .titleKey = "settings_credits",
//                                                         .size = {220, 160},
//                                                         .closeCross = true});
//   kit::MakeText(*w.content, "CreditsText", "settings_infolang", kit::ContentSize(w));
//   parts.manager->someWindow = w.object;           // toggled with w.system->WindowChangeState()
//
// What a window is made of (all built active; its first frame shrinks and hides it):
//   NAME        the panel: its own canvas (drawing order), the framed image, WindowsSystem
//     Veil      a dark veil over the whole screen, just under the panel, while the window
//               is open over another window (its own canvas)
//     Title     a tab on the panel's top edge, shown from the moment it starts opening
//     Content   everything inside, shown only while fully open; put texts and controls here
//       Close   the optional cross in the upper right corner; toggles the window
//   NAMEButton  the optional button of the window, beside the panel on the same parent,
//               centred on its bottom edge, drawn just above it, blocked while it moves
//
// Controls: MakeButton (a framed button with a text key), MakeToggle (an on/off switch
// with its label), MakeText (a text from its key), AddGreyCover (the locked-button cover
// that plays the error sound and shows the not-unlocked label), MakePanel (a framed
// panel). Templates the game manager instantiates: GreyCoverTemplate, NotUnlockedTemplate.
//
// Texts are given by their key in the language tables: SetTextKey (which MakeText,
// MakeButton, MakeToggle and the window title use) shows the English words and binds the
// key with a LanguageText, so the text follows the chosen language. Words the game writes
// itself (counts, messages) go to a text made with an empty key.
//
// Windows share the screen-wide layer SceneParts::windowLayer; their drawing orders
// (132, 135, ... as they open; 115 for "UIWindowGameOver") lie below the hints (150), the
// astronaut's speech (160) and the loading doors (200).
//
// The pictures are the art catalogue's (Look); frames are nine-slice (one picture pixel
// is one canvas unit), so any size keeps its border. Main buttons show the catalogue's
// pressed and disabled faces (ButtonLook).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Toggle;
class Transform;
}  // namespace engine

namespace floemark {

struct Art;
class ShowTypedText;
class ButtonWhyNot;
class Manager;
class WindowsSystem;

namespace kit {

// ---- the look -------------------------------------------------------------------------

struct Look {
    // Colours of texts and tints, from the game's palette (its letter in brackets).
    static constexpr engine::Color ink = engine::Color::Bytes(0x0b, 0x0e, 0x1f);         // k
    static constexpr engine::Color navy = engine::Color::Bytes(0x1a, 0x1f, 0x3d);        // n
    static constexpr engine::Color darkSteel = engine::Color::Bytes(0x45, 0x4b, 0x5e);   // d
    static constexpr engine::Color steel = engine::Color::Bytes(0x6e, 0x75, 0x89);       // g
    static constexpr engine::Color lightSteel = engine::Color::Bytes(0xa3, 0xa9, 0xb8);  // G
    static constexpr engine::Color text = engine::Color::Bytes(0xe6, 0xeb, 0xf2);        // w
    static constexpr engine::Color amber = engine::Color::Bytes(0xff, 0xb3, 0x47);       // O
    static constexpr engine::Color orange = engine::Color::Bytes(0xf0, 0x7c, 0x2a);      // o
    static constexpr engine::Color sky = engine::Color::Bytes(0x5a, 0xb8, 0xf0);         // C
    static constexpr engine::Color ice = engine::Color::Bytes(0x9f, 0xe3, 0xf5);         // i
    static constexpr engine::Color maroon = engine::Color::Bytes(0x5a, 0x1e, 0x2a);      // m

    // Font sizes (canvas units; Unifont stays sharp at multiples of 8).
    static constexpr int kBody = 8;
    static constexpr int kTitle = 16;

    // Frames (nine-slice) and pictures of the art catalogue, as interface sprites.
    std::shared_ptr<engine::Sprite> panel, titleBar, button, buttonPressed, buttonDisabled, buttonChosen, buttonPlain,
        cover, toggleOff, toggleOn, speechBubble, speechTail, astronaut, doorTop, doorBottom, steamPuff, pointer, lock,
        logo;
    // Drawn here: the small amber frame of the hints' pictures and notes, and the cross
    // that closes a window.
    std::shared_ptr<engine::Sprite> hintFrame, cross;

    // Made once, from the catalogue.
    static const Look& Get();
};

// The sprite of an interface picture of the catalogue: one picture pixel is one canvas
// unit; its nine-slice border comes along. Made once per picture.
const std::shared_ptr<engine::Sprite>& SpriteOf(const floemark::Art& art);
// A sprite of a picture made by code, at the same scale.
std::shared_ptr<engine::Sprite> SpriteOf(engine::Picture picture, engine::SpriteBorder border = {});

// ---- texts ----------------------------------------------------------------------------

// Shows the words of `key` in `text`, now and after every language switch.
void SetTextKey(engine::Text& text, std::string_view key);
// The words of `key` (the key itself when the tables do not have it).
std::string TextOf(std::string_view key);
// A text from its key (empty key: no words yet), in the look's colour.
engine::Text& MakeText(engine::Transform& parent, std::string name, std::string_view key, engine::Vector2 size,
                       int fontSize = Look::kBody, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// ---- controls -------------------------------------------------------------------------

enum class ButtonStyle { Main, Quiet };

engine::Image& MakePanel(engine::Transform& parent, std::string name, engine::Vector2 size);
// A panel with the windows' title tab across its top edge, titled by `titleKey`.
engine::Image& TitledPanel(engine::Transform& parent, std::string name, std::string_view titleKey,
                           engine::Vector2 size);
// A framed button labelled with the words of `key`; its label is the child "Text".
engine::Button& MakeButton(engine::Transform& parent, std::string name, std::string_view key, engine::Vector2 size,
                           std::function<void()> onClick = {}, ButtonStyle style = ButtonStyle::Main);
// An on/off switch ("Background", "Checkmark") with its label ("Label") to the right.
engine::Toggle& MakeToggle(engine::Transform& parent, std::string name, std::string_view key, engine::Vector2 size,
                           bool isOn = false);
// Makes `button` say when it cannot act: while `canAct` is false its face shows dimmed and
// the words of `key` show just above it (below it when `below`); a press then plays the
// error sound. The note is the button's child "WhyNot".
ButtonWhyNot& AddWhyNot(engine::Button& button, std::string_view key, std::function<bool()> canAct, bool below = false);
// The grey cover of a locked button, laid over `button` and stretched to it: a press
// plays the error sound and calls `showNotUnlocked` (ShowNotUnlocked: the not-unlocked
// label where the player touched). Named "ButtonGrayed".
engine::GameObject& AddGreyCover(engine::GameObject& button, const std::function<void()>& showNotUnlocked);
// The same cover as a template; its copies ("ButtonGrayed(Clone)") stretch over the
// parent they are made under.
engine::Template GreyCoverTemplate(std::function<void()> showNotUnlocked);
// The game manager's not-unlocked label where the player touched, for the covers of
// locked buttons.
std::function<void()> ShowNotUnlocked(Manager& manager);
// The not-unlocked label: "info_notunlocked" with its shadow, on a canvas of its own.
engine::Template NotUnlockedTemplate();

// ---- windows --------------------------------------------------------------------------

struct WindowOptions {
    std::string name{};                // the panel's object name ("UIWindowGameOver" draws beneath others)
    std::string titleKey{};            // empty: no title
    engine::Vector2 size{220, 140};    // the open window
    engine::Vector2 contentSize{};     // (0, 0): the panel's inside, below the title
    std::string buttonKey{};           // empty: no window button
    std::function<void()> onButton{};  // what the window button does
    bool closeCross = false;           // a cross in the corner that closes the window
    bool canBeClosedByESC = true;
    bool canCloseOtherWindows = true;
    bool disableButtonWhenClosed = true;
    engine::Vector2 smallSize{};  // (0, 0): hidden when closed
};

struct Window {
    engine::GameObject* object = nullptr;  // the panel: the window's scene object
    WindowsSystem* system = nullptr;
    engine::RectTransform* content = nullptr;  // the window's texts and controls go here
    engine::Text* title = nullptr;             // null without a title
    engine::Button* button = nullptr;          // null without a window button
    engine::Button* close = nullptr;           // null without the cross
};

// The screen-wide canvas the dialogs live on (windows draw by their own orders above it).
engine::Transform& MakeWindowLayer(engine::Scene& scene);
// A place on `layer` for a window that opens off the middle of the screen, `offset` units
// from it: build the window (and its button) on it.
engine::Transform& WindowPlace(engine::Transform& layer, std::string name, engine::Vector2 offset,
                               engine::Vector2 anchor = {0.5f, 0.5f});
// A window on `parent` (usually the window layer), closed and ready to toggle.
Window BuildWindow(engine::Transform& parent, const WindowOptions& options);
// The size of a window's content area.
engine::Vector2 ContentSize(const Window& w);

// ---- helpers for overlays -------------------------------------------------------------

// Keeps a hint's pointer (its object, with whatever hangs below it) just above `target`,
// bobbing a little; without a target it stays where it was built.
class HintPointer : public engine::Component {
public:
    engine::Ref<engine::RectTransform> target;
    float gap = 2;  // canvas units between the target's top edge and the pointer's tip

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 home_;
};

// Lifts the astronaut and the speech bubble from the bottom of the screen to the top
// while a hint's pointer aims at something the bubble would cover there (the menu's lower
// buttons), or the menu's own buttons would lie half under it, and brings them down again
// after. On a screen wider than the pair, both stand in its middle.
class SpeakerPlace : public engine::Component {
public:
    std::vector<engine::Ref<HintPointer>> pointers;
    // Controls of the menu kept readable while no dialog lies over them.
    std::vector<engine::Ref<engine::RectTransform>> keepClear;
    std::vector<engine::Ref<engine::RectTransform>> moved;  // the astronaut and the bubble
    float bubbleTop = 120;                                  // canvas units from the bottom, at the bottom
    float topMargin = 34;  // canvas units left above the bubble at the top (the coin counter)
    // Canvas units from the screen's left edge to the bubble's and the bubble's width; the
    // pair (astronaut, bubble, a margin of 10 on the right) is `bubbleLeft + bubbleWidth + 10`.
    float bubbleLeft = 56, bubbleWidth = 300;

    void LateUpdate() override;
    bool atTop() const { return atTop_; }

private:
    bool Covered() const;
    bool Under(const engine::RectTransform& r) const;
    // How far the pair moves right on a wide screen, in canvas units.
    float Shift() const;
    std::vector<float> bottomY_;  // each moved rectangle's height at the bottom
    std::vector<float> leftX_;    // and its place across on a narrow screen
    bool atTop_ = false;
};

// While the player flies the first run's rocks, keeps the astronaut in the upper left
// corner and its words in a strip along the top edge, as tall as they need, above the
// distance readout and the rig's reach: the rocks come in from below, where the bubble sits
// otherwise. Runs after SpeakerPlace on the same layer and gives the bubble back its place
// and size after.
class SpeakerInFlight : public engine::Component {
public:
    engine::Ref<engine::RectTransform> astronaut, bubble;
    engine::Ref<engine::GameObject> tail;
    engine::Ref<engine::Text> measure;  // the whole words, laid out at the bubble's width (never drawn)
    engine::Ref<floemark::ShowTypedText> words;
    float widest = 320;  // canvas units of bubble at most, on a wide window

    void LateUpdate() override;
    bool flying() const { return flying_; }

private:
    bool flying_ = false;
    engine::Vector2 astronautHome_, bubbleHome_, bubbleSize_, textHome_, textSize_;
};

// Puts a grey cover's padlock where it leaves the button's words readable: at the right
// end of a wide button, in the middle of a square one.
class CoverPadlock : public engine::Component {
public:
    void Start() override;
};

// Gives a button the catalogue's faces: pressed while a pointer holds it, disabled while
// it does not take presses or cannot act (ButtonWhyNot), normal otherwise.
class ButtonLook : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> normal, pressed, disabled;
    void LateUpdate() override;
};

// Marks the language in force on a list of language buttons: its button shows the chosen
// face and its check mark, the others their normal face. Nothing is marked until a
// language is active (the first run before the player picks one).
class LanguageChoice : public engine::Component {
public:
    struct Entry {
        std::string code;
        engine::Ref<ButtonLook> faces;
        engine::Ref<engine::GameObject> mark;
    };
    std::vector<Entry> entries;
    void LateUpdate() override;
    // Adds `button` for `code`, with a check mark at its left end.
    void Add(std::string code, engine::Button& button);
};

// Shows its object's text only while the words fit its rectangle's width: a title on a
// window that is still growing.
class ShowWhenFits : public engine::Component {
public:
    float fullWidth = 0;  // at this width (the open window's) the words show whatever their length
    void LateUpdate() override;
};

// A dark plate under a flight readout's words and pictures, as big as what they show now
// (with `padding` round it) and as see-through as the words are, so the readout reads over
// whatever the world draws beneath it: the station at take-off and docking, the planets,
// the rocks. The plate is the readout's earlier sibling, so it is drawn first; without
// anything shown it is clear.
class ReadoutPlate : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::RectTransform>> pictures;  // count while they show
    float padding = 3;
    float opacity = 0.8f;  // under fully shown words

    void LateUpdate() override;
    // The plate's picture: an ink face inside a navy rim, nine-sliced.
    static const std::shared_ptr<engine::Sprite>& Face();
    // A plate on `parent`, made before what it lies under.
    static ReadoutPlate& Make(engine::Transform& parent, std::string name);
};

// Lays its object's children out in one row centred on it, side by side in their order with
// `gap` between them: pictures by their width, words by the width they take ("[coin] 1 220").
class CentredRow : public engine::Component {
public:
    float gap = 3;
    void LateUpdate() override;
};

// Keeps its rectangle as wide as its parent less `margin`, but no wider than `widest`.
class FitWidth : public engine::Component {
public:
    float margin = 0, widest = 300;
    void LateUpdate() override;
};

// Keeps its object within the screen's sides, `margin` units in, by sliding it sideways
// from where its parent puts it: a hint's words beside a button at the screen's edge.
class StayOnScreen : public engine::Component {
public:
    float margin = 4;
    void Start() override;
    void LateUpdate() override;

private:
    float homeX_ = 0;
};

// Scales its object so that a box of 270 x 480 units covers its parent's rectangle, as
// the loading doors must on any screen.
class CoverFit : public engine::Component {
public:
    void LateUpdate() override;
    // The scale at which 270 x 480 covers `size`.
    static float ScaleFor(engine::Vector2 size);
};

}  // namespace kit
}  // namespace floemark
