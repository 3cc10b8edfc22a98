/*
 * Gathers SDL events between frames and turns them into one InputFrame. HandleEvent updates the
 * contacts, key lists, text and pointer flags; PollInput reads them, clears what belongs to a
 * single frame and keeps each contact until its Ended or Canceled has been reported. Keys and
 * controller sticks then add their own touches through KeyboardFingers. Events have to reach
 * HandleEvent before PollInput runs, or they show a frame later.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/core/Time.h"

namespace engine {

namespace {

std::optional<Key> KeyOf(int scancode) {
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Back;
        // Positions, not letters: W and S sit under the left hand on every layout.
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_SPACE: return Key::Space;
        default: return std::nullopt;
    }
}

bool Has(const std::vector<Key>& keys, Key k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

}  // namespace

void SdlInputSource::HandleEvent(const SDL_Event& e) {
    const float w = static_cast<float>(Input::screenWidth());
    const float h = static_cast<float>(Input::screenHeight());
    switch (e.type) {
        case SDL_FINGERDOWN: {
            Contact c;
            c.id = FreeFingerId();
            c.sdlFinger = e.tfinger.fingerId;
            // SDL gives 0..1 from the top: y 0.25 on a screen 800 high becomes 0.75 x 800 = 600
            // from the bottom.
            c.position = {e.tfinger.x * w, (1.0f - e.tfinger.y) * h};
            contacts_.push_back(c);
            pointer_ = c.position;
            pointerPressed_ = true;
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // Finished contacts are not found, so a finger still on the glass after a focus loss
            // is ignored until it comes down again.
            if (Contact* c = FindFinger(e.tfinger.fingerId)) {
                c->position = {e.tfinger.x * w, (1.0f - e.tfinger.y) * h};
                pointer_ = c->position;
                if (e.type == SDL_FINGERUP) {
                    c->ended = true;
                    pointerReleased_ = true;
                } else {
                    c->moved = true;
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!FindMouse()) {
                Contact c;
                c.id = Touch::kMouseId;
                c.mouse = true;
                c.position = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
                contacts_.push_back(c);
                pointer_ = c.position;
                pointerPressed_ = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (Contact* c = FindMouse()) {
                c->position = MouseToScreen(e.button.windowID, e.button.x, e.button.y);
                c->ended = true;
                pointer_ = c->position;
                pointerReleased_ = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            pointer_ = MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y);
            if (Contact* c = FindMouse()) {
                c->position = pointer_;
                c->moved = true;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: KeyChanged(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
        case SDL_TEXTINPUT: text_ += e.text.text; break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: controllers_.HandleEvent(e); break;
        case SDL_WINDOWEVENT:
            // A window that loses focus hears no more releases: let go of everything.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                keysHeld_.clear();
                controllers_.LetGo();
                // Marked rather than removed, so that the next poll can still report the touch as
                // Canceled.
                for (Contact& c : contacts_)
                    if (!c.ended) c.canceled = true;
            }
            break;
        default: break;
    }
}

void SdlInputSource::PollInput() {
    InputFrame f;
    const int w = Input::screenWidth();
    const int h = Input::screenHeight();
    bool held = false;
    std::vector<Contact> still;
    for (Contact& c : contacts_) {
        Touch t;
        t.fingerId = c.id;
        t.position = c.position;
        // Began wins over the other flags. For a tap that started and ended between two frames,
        // this frame shows Began; ended stays set, so the next one shows Ended. A motion in the
        // same span needs no frame of its own, as the position already includes it.
        if (c.began) t.phase = TouchPhase::Began;
        else if (c.canceled) t.phase = TouchPhase::Canceled;
        else if (c.ended) t.phase = TouchPhase::Ended;
        else if (c.moved) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        f.touches.push_back(t);
        // Has to come before Step below, so a key pressed in this very frame puts its finger down
        // at the height of this touch.
        keyboard_.Follow(t, w, h);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        // A tap that is already over passes here once, in its Began frame, and does not count as
        // held.
        if (!c.ended && !c.canceled) held = true;
        c.began = false;
        c.moved = false;
        still.push_back(c);
    }
    contacts_ = std::move(still);

    // A key pressed and released between two frames still counts as down for this one.
    f.keysDown = std::move(keysDown_);
    keysDown_.clear();
    for (Key k : controllers_.TakeKeysDown())
        if (!Has(f.keysDown, k)) f.keysDown.push_back(k);
    f.keysHeld = keysHeld_;
    for (Key k : controllers_.keysHeld())
        if (!Has(f.keysHeld, k)) f.keysHeld.push_back(k);
    // Down implies held, so W tapped and let go between two frames still puts the left finger down
    // for one frame.
    for (Key k : f.keysDown)
        if (!Has(f.keysHeld, k)) f.keysHeld.push_back(k);

    // While text is being typed (a focused input field), the letters are text: W and S
    // (and the arrows) do not put a steering finger down.
    KeyboardFingers::Keys keys;
    // When text entry starts, the flags stay false and a finger held by keys alone lifts in that
    // frame.
    if (!Input::textEntry()) {
        keys.leftUp = Has(f.keysHeld, Key::W);
        keys.leftDown = Has(f.keysHeld, Key::S);
        keys.rightUp = Has(f.keysHeld, Key::Up);
        keys.rightDown = Has(f.keysHeld, Key::Down);
    }
    // The sticks are not letters: they steer while a field types.
    keyboard_.Step(KeyboardFingers::Combined(KeyboardFingers::LeftOf(keys), controllers_.left()),
                   KeyboardFingers::Combined(KeyboardFingers::RightOf(keys), controllers_.right()), Time::deltaTime(),
                   w, h, f.touches);

    f.pointer = pointer_;
    f.pointerPressed = pointerPressed_;
    f.pointerHeld = held;
    f.pointerReleased = pointerReleased_;
    f.textTyped = std::move(text_);
    text_.clear();
    pointerPressed_ = pointerReleased_ = false;
    Input::SetFrame(std::move(f));
}

SdlInputSource::Contact* SdlInputSource::FindFinger(int64_t sdlFinger) {
    // Skipping finished contacts matters when SDL gives the same finger id to a new touch before
    // the next poll: further events then go to the new contact.
    for (Contact& c : contacts_)
        if (!c.mouse && c.sdlFinger == sdlFinger && !c.ended && !c.canceled) return &c;
    return nullptr;
}

SdlInputSource::Contact* SdlInputSource::FindMouse() {
    for (Contact& c : contacts_)
        if (c.mouse && !c.ended && !c.canceled) return &c;
    return nullptr;
}

int SdlInputSource::FreeFingerId() const {
    // Starts at 1 to stay clear of the mouse's id. Contacts that have yet to report their end
    // still hold their ids, so a new finger is not mixed up with one that is just lifting.
    for (int id = 1;; ++id) {
        if (id == Touch::kLeftZoneId || id == Touch::kRightZoneId) continue;
        bool used = std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) { return c.id == id; });
        if (!used) return id;
    }
}

Vector2 SdlInputSource::MouseToScreen(uint32_t windowId, int x, int y) const {
    // The mouse speaks in window points; the screen may have more pixels (high density).
    int ww = Input::screenWidth(), wh = Input::screenHeight();
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(Input::screenWidth()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(Input::screenHeight()) / static_cast<float>(wh) : 1.0f;
    // The bottom row, wh - 1, maps to 0: for a 400 x 300 window on an 800 x 600 screen, y 299
    // gives 0 and y 0 gives 299 x 2 = 598.
    return {static_cast<float>(x) * sx, static_cast<float>(wh - 1 - y) * sy};
}

void SdlInputSource::KeyChanged(int scancode, bool down, bool repeat) {
    auto key = KeyOf(scancode);
    if (!key) return;
    if (!down) {
        // keysDown_ is left alone, so a press noted since the last frame is still reported.
        std::erase(keysHeld_, *key);
        return;
    }
    // A repeat is no new press, and ignoring it keeps a key let go on focus loss from coming back
    // through repeats alone.
    if (repeat) return;
    if (!Has(keysDown_, *key)) keysDown_.push_back(*key);
    if (!Has(keysHeld_, *key)) keysHeld_.push_back(*key);
}

}  // namespace engine
