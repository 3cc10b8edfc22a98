// A dialog of the game: a panel that opens by growing from the centre of its parent to
// its full size and closes by shrinking back, with a door sound each way. All windows
// share one registry on the profile holder: the list of every window and the list of
// open ones in the order they opened, which gives the stacking order, lets a window
// close the others when it opens, and lets the back key close the one on top.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/DrawOrder.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace floemark {

class WindowsSystem : public engine::Component {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> rect;
    engine::Vector3 Window_Small_Pos;
    engine::Ref<engine::Button> Window_Button;  // may be absent
    engine::Ref<engine::GameObject> Window_Content;
    engine::Ref<engine::GameObject> Window_Title;  // may be absent
    // May be absent: a dark veil over what lies beneath, shown while the window is open
    // over another one, so that the player reads the dialog on top.
    engine::Ref<engine::GameObject> Window_Veil;
    bool isOpen = false;
    float openingSpeed = 6;
    engine::Vector2 windowSize;
    engine::Vector2 windowSmallSize;  // (0, 0): the closed window is hidden entirely
    engine::Vector2 contentSize;
    int contentPositionFix = -10;
    bool disableButtonWhenClosed = false;
    bool canBeClosedByESC = true;
    bool canCloseOtherWindows = true;
    engine::RoutineHandle rescale;
    // What else follows a toggle by the player (the hints move on), handed on when the
    // scene is built; may be empty.
    std::function<void()> onToggle;

    void Awake() override;
    // The set-up of the window's first frame: registered, emptied, shrunk and hidden.
    void Start() override;
    // The back key closes the window on top.
    void Update() override;

    // Opens the window if it is not open, otherwise closes it.
    void WindowChangeState();
    // Starts the animation toward the other state, without stopping a running one and
    // without `onToggle`.
    void CloseWindowsFromGlobal();
    // Takes the window's and its content's current sizes as its open sizes.
    void EditorGetWindowSize();
    engine::Routine RescaleWindow();

    // The window's identity in the registry: unique per window for the process.
    int identity() const { return identity_; }

    // The drawing order of an opening window with `openCount` windows open or opening
    // (itself included): 132, 135, 138, ...; its button draws one above it, its veil one
    // below, over the windows opened before it.
    static int OpeningOrder(bool isGameOver, int openCount) {
        return isGameOver ? draw_order::kGameOverWindow : draw_order::kWindows + 3 * openCount - 1;
    }

private:
    // Runs once, on the first frame or at the first toggle if that comes earlier (a window
    // under a screen that was hidden before the window's first frame).
    void SetUp();
    void SetButtonOrder(int order);
    void ShowVeil(bool shown, int order);
    void SetOrder(int order);
    void CloseOthers();
    int identity_ = 0;
    bool setUp_ = false;
    static inline int nextIdentity_ = 1;
    // The frame whose back-key press has closed a window: one press closes one window.
    static inline int64_t backKeyFrame_ = -1;
};

// A mission window's two layouts, chosen by the player's level each time it is shown.
class WindowMissionContentSize : public engine::Component {
public:
    engine::Ref<WindowsSystem> w;
    // The requirements' block of the mission window, shown when the mission has any.
    engine::Ref<engine::GameObject> requirements;
    engine::Vector2 sizeWindowSmall, sizeContentSmall, sizeWindowBig, sizeContentBig;
    bool isRequirementWindow = false;

    void OnEnable() override;
};

// The one-line information window.
class WindowInfo : public engine::Component {
public:
    engine::Ref<engine::Text> infoText;
    void Set(const std::string& _text);
};

}  // namespace floemark
