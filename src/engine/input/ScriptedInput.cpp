/*
 * Gathers scripted touches, keys and text between polls, and PollInput hands them to Input as one
 * frame. Calls made before a poll edit the same pending state, so a finger shows one phase per
 * frame, whatever was asked of it in between. Polling then drops lifted fingers and empties keys
 * and text, while the pointer keeps its last place.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cctype>

#include "engine/input/SteeringZones.h"

namespace engine {

void ScriptedInput::SetTouch(int fingerId, Vector2 position, TouchPhase phase) {
    Finger* f = Find(fingerId);
    if (!f) {
        fingers_.push_back({fingerId, position, phase, false});
        f = &fingers_.back();
    }
    // The phase is taken as given and replaces one still pending for this id.
    f->position = position;
    f->next = phase;
    pointer_ = position;
}

void ScriptedInput::Steer(Zone zone, float worldY) {
    const int w = Input::screenWidth(), h = Input::screenHeight();
    Vector2 at{zone == Zone::Left ? SteeringZones::LeftFingerX(w, h) : SteeringZones::RightFingerX(w, h),
               ScreenYOfWorld(worldY, h)};
    Finger* f = Find(ZoneId(zone));
    if (!f) {
        fingers_.push_back({ZoneId(zone), at, TouchPhase::Began, false});
        f = &fingers_.back();
    } else if (!f->shown) {
        // No frame has shown this finger yet, so steering it again before the poll still gives
        // Began, at the newer height.
        f->next = TouchPhase::Began;
    } else if (f->next != TouchPhase::Moved) {
        // Held on from an earlier frame (or lifted and put down again within this one).
        f->next = f->position == at ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    // Stored last because the comparison above needs the old position. A pending Moved is kept
    // there, or steering twice to one new height within a frame would end as Stationary.
    f->position = at;
    pointer_ = at;
}

bool ScriptedInput::Release(Zone zone) {
    Finger* f = Find(ZoneId(zone));
    // A lifted finger stays listed until the next poll, so a second Release before it returns
    // false.
    if (!f || f->next == TouchPhase::Ended || f->next == TouchPhase::Canceled) return false;
    f->next = TouchPhase::Ended;
    pointer_ = f->position;
    return true;
}

void ScriptedInput::PressKey(Key key) {
    if (std::find(keys_.begin(), keys_.end(), key) == keys_.end()) keys_.push_back(key);
}

void ScriptedInput::Type(std::string_view text) { text_ += text; }

void ScriptedInput::PollInput() {
    InputFrame frame;
    for (const Finger& f : fingers_) {
        frame.touches.push_back({f.id, f.position, f.next});
        if (f.next == TouchPhase::Began) frame.pointerPressed = true;
        if (f.next == TouchPhase::Ended || f.next == TouchPhase::Canceled) frame.pointerReleased = true;
        else frame.pointerHeld = true;
    }
    // Must run before the loop below, which would turn lifted fingers into Stationary ones and
    // keep them down.
    std::erase_if(fingers_,
                  [](const Finger& f) { return f.next == TouchPhase::Ended || f.next == TouchPhase::Canceled; });
    for (Finger& f : fingers_) {
        f.next = TouchPhase::Stationary;
        f.shown = true;
    }
    // Copied before the move on the next line empties the list.
    frame.keysDown = keys_;
    frame.keysHeld = std::move(keys_);
    keys_.clear();
    frame.textTyped = std::move(text_);
    text_.clear();
    frame.pointer = pointer_;
    Input::SetFrame(std::move(frame));
}

float ScriptedInput::ScreenYOfWorld(float worldY, int screenHeight) {
    // On a screen 1080 pixels high, world y 1.35 gives 4.05 / 5.4 = 0.75, so 810. Heights beyond
    // the camera's view are not clamped and land off the screen.
    return (worldY + kWorldHalfHeight) / (2 * kWorldHalfHeight) * static_cast<float>(screenHeight);
}

std::optional<Key> ScriptedInput::KeyNamed(std::string_view name) {
    std::string n(name);
    // std::tolower is undefined for negative values, hence the unsigned cast. Key names match in
    // any case, while PhaseNamed accepts lower case alone.
    for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::pair<const char*, Key> kNames[] = {
        {"escape", Key::Escape}, {"back", Key::Back},   {"w", Key::W},         {"s", Key::S},
        {"up", Key::Up},         {"down", Key::Down},   {"enter", Key::Enter}, {"backspace", Key::Backspace},
        {"f11", Key::F11},       {"space", Key::Space},
    };
    for (const auto& [text, key] : kNames)
        if (n == text) return key;
    return std::nullopt;
}

std::optional<TouchPhase> ScriptedInput::PhaseNamed(std::string_view name) {
    if (name == "began") return TouchPhase::Began;
    if (name == "moved") return TouchPhase::Moved;
    if (name == "stationary") return TouchPhase::Stationary;
    if (name == "ended") return TouchPhase::Ended;
    if (name == "canceled") return TouchPhase::Canceled;
    return std::nullopt;
}

// The pointer goes stale once fingers_ grows or is erased from.
ScriptedInput::Finger* ScriptedInput::Find(int fingerId) {
    for (Finger& f : fingers_)
        if (f.id == fingerId) return &f;
    return nullptr;
}

int ScriptedInput::ZoneId(Zone zone) {
    return zone == Zone::Left ? engine::Touch::kLeftZoneId : engine::Touch::kRightZoneId;
}

}  // namespace engine
