// What the player did this frame, as game code reads it: touches with their phase, keys
// that went down, and the pointer. An input source (the SDL window, or a script in
// headless runs) fills one InputFrame per frame before the frame's hooks run.
//
// Screen coordinates are pixels with the origin at the bottom-left corner and y growing
// upward, as the camera's screen-to-world conversion expects.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Finger ids of the engine's stand-in fingers: the mouse, and one finger per steering
    // zone for the keyboard and for scripts. Real fingers get small ids from 1 up.
    static constexpr int kMouseId = 0;
    static constexpr int kLeftZoneId = 100;
    static constexpr int kRightZoneId = 101;

    int fingerId = 0;
    Vector2 position;  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Escape, Back, W, S, Up, Down, Enter, Backspace, F11, Space };

struct InputFrame {
    std::vector<Touch> touches;
    std::vector<Key> keysDown;    // went down this frame
    std::vector<Key> keysHeld;    // held during this frame
    Vector2 pointer;              // screen pixels, origin bottom-left
    bool pointerPressed = false;  // the primary button or finger went down this frame
    bool pointerHeld = false;
    bool pointerReleased = false;  // ... went up this frame
    std::string textTyped;         // UTF-8 text entered this frame
};

// Pixels in from each edge of the screen.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Input {
public:
    static int touchCount() { return static_cast<int>(frame_.touches.size()); }
    static const Touch& GetTouch(int i) { return frame_.touches.at(static_cast<size_t>(i)); }
    static const std::vector<Touch>& touches() { return frame_.touches; }

    static bool GetKeyDown(Key k);
    static bool GetKey(Key k);
    // The back key (Escape, or the phone's back button) went down this frame.
    static bool backKeyDown() { return GetKeyDown(Key::Escape) || GetKeyDown(Key::Back); }

    static Vector2 pointerPosition() { return frame_.pointer; }
    static bool pointerPressed() { return frame_.pointerPressed; }
    static bool pointerHeld() { return frame_.pointerHeld; }
    static bool pointerReleased() { return frame_.pointerReleased; }
    static const std::string& textTyped() { return frame_.textTyped; }

    // The screen's size in pixels.
    static int screenWidth() { return screenWidth_; }
    static int screenHeight() { return screenHeight_; }
    static void SetScreenSize(int w, int h) {
        screenWidth_ = w;
        screenHeight_ = h;
    }

    // The screen's safe area: how far in from each edge, in pixels, the screen is clear of
    // a notch, rounded corners or a home bar. The interface keeps its controls and words
    // inside it; the world and the backdrops fill the rest.
    static ScreenInsets safeArea() { return safeArea_; }
    static void SetSafeArea(ScreenInsets insets) { safeArea_ = insets; }

    // Whether a text field has the keyboard: its keys are typing then, not steering.
    static bool textEntry() { return textEntry_; }
    static void SetTextEntry(bool on) { textEntry_ = on; }

    // For input sources: the frame the hooks will read.
    static void SetFrame(InputFrame f) { frame_ = std::move(f); }
    static const InputFrame& frame() { return frame_; }
    static void Clear() { frame_ = {}; }

private:
    static inline InputFrame frame_;
    static inline bool textEntry_ = false;
    static inline int screenWidth_ = 540;
    static inline int screenHeight_ = 960;
    static inline ScreenInsets safeArea_;
};

}  // namespace engine
