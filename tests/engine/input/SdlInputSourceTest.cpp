// The window's input as game code reads it: SDL events in, one InputFrame per frame out.
// Events are made by hand, so no window or video driver is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/input/KeyboardFingers.h"
#include "engine/input/SdlInputSource.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Hand-filled SDL events go to an SdlInputSource, a Step of the TestWorld that holds it turns them
// into a frame, and the checks read that frame through Input. Several events may be sent before
// one Step, and many tests depend on how they are merged. Keys, mouse and fingers all end up as
// touches, told apart by finger id. Places are checked in pixels with y counted up, on a screen
// set to 540 by 960 beforehand.
constexpr int kW = 540, kH = 960;

SDL_Event KeyEvent(bool down, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL's window coordinates: y counted down from the top.
SDL_Event MouseEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    // SDL_Event is a union, so only the member that belongs to the type is filled in: motion for a
    // move, button for a press or release.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// SDL gives finger places as fractions of the window from 0 to 1, with y counted down, so 0.75 is
// a quarter of the way up the screen.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Looks a touch up by id, so a test need not know its place in the list. Null means the frame has
// no such touch, and tests that expect one mostly assert on that first.
const Touch* Finger(int id) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

class SdlInput : public ::testing::Test {
protected:
    SdlInput() {
        Input::SetScreenSize(kW, kH);
        world.engine.AddModule(source);
    }
    // Input outlives the fixture, so touches and keys left in it would reach the next test.
    ~SdlInput() override { Input::Clear(); }
    void Send(const SDL_Event& e) { source.HandleEvent(e); }

    TestWorld world;
    SdlInputSource source;
};

// One steering key and the finger it should drive; direction is +1 for up the screen and -1 for
// down, and scales the expected travel.
struct KeyFingerCase {
    SDL_Scancode key;
    int finger;
    float x;
    float direction;
};

TEST_F(SdlInput, KeyFingersLandInTheirZoneAndMoveWhileHeld) {
    const KeyFingerCase cases[] = {
        {SDL_SCANCODE_W, Touch::kLeftZoneId, kW / 8.0f, +1},
        {SDL_SCANCODE_S, Touch::kLeftZoneId, kW / 8.0f, -1},
        {SDL_SCANCODE_UP, Touch::kRightZoneId, kW * 7 / 8.0f, +1},
        {SDL_SCANCODE_DOWN, Touch::kRightZoneId, kW * 7 / 8.0f, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        // Each key gets a new world and source because a source remembers where its finger was
        // lifted: with a shared one, S would start where W had stopped instead of mid-screen.
        TestWorld w;
        SdlInputSource fresh;
        w.engine.AddModule(fresh);

        fresh.HandleEvent(KeyEvent(true, c.key));
        w.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        const Touch& began = Input::GetTouch(0);
        EXPECT_EQ(began.fingerId, c.finger);
        EXPECT_EQ(began.phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(began.position.x, c.x);
        EXPECT_FLOAT_EQ(began.position.y, kH / 2.0f);  // the first press starts mid-screen
        bool left = c.finger == Touch::kLeftZoneId;
        EXPECT_EQ(KeyboardFingers::InLeftZone(began.position.x, kW, kH), left);
        EXPECT_EQ(KeyboardFingers::InRightZone(began.position.x, kW, kH), !left);

        // Half a second of holding crosses half the band (the band in a second).
        w.Step(30);
        // The band is 960 * 3 / 5.4, about 533.3 pixels. Thirty steps cover half of it, so an up
        // key ends near 480 + 266.7 = 746.7 and a down key near 213.3.
        const float band = kH * 3.0f / 5.4f;
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_NEAR(Input::GetTouch(0).position.y, kH / 2.0f + c.direction * band / 2, 0.5f);
        // The place reached is only known to within half a pixel, so it is kept to compare the
        // lift and the next press exactly.
        const float heldAt = Input::GetTouch(0).position.y;

        fresh.HandleEvent(KeyEvent(false, c.key));
        w.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, heldAt);
        w.Step();
        EXPECT_EQ(Input::touchCount(), 0);

        // The next press goes down where the finger was lifted.
        fresh.HandleEvent(KeyEvent(true, c.key));
        w.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, heldAt);
    }
}

TEST_F(SdlInput, KeyFingerStopsAtTheEndOfItsTravel) {
    Send(KeyEvent(true, SDL_SCANCODE_W));
    world.Step(90);  // a second and a half: past the top of the band
    ASSERT_NE(Finger(Touch::kLeftZoneId), nullptr);
    EXPECT_EQ(Finger(Touch::kLeftZoneId)->phase, TouchPhase::Stationary);
    // The finger starts in the middle of the band and has only half of it, about 266.7 pixels, to
    // climb. It reaches 746.7 after about half a second, and from then on the held key moves it no
    // further, hence Stationary.
    EXPECT_NEAR(Finger(Touch::kLeftZoneId)->position.y, kH * (0.5f + 1.5f / 5.4f), 0.01f);
    // Both keys of a finger push against each other.
    Send(KeyEvent(true, SDL_SCANCODE_S));
    world.Step();
    world.Step();
    // If S won over W the finger would be on its way down from the top and show Moved.
    EXPECT_EQ(Finger(Touch::kLeftZoneId)->phase, TouchPhase::Stationary);
}

TEST_F(SdlInput, KeysTypeRatherThanSteerWhileATextFieldHasTheKeyboard) {
    Input::SetTextEntry(true);
    Send(KeyEvent(true, SDL_SCANCODE_W));
    Send(KeyEvent(true, SDL_SCANCODE_DOWN));
    world.Step(5);
    EXPECT_EQ(Finger(Touch::kLeftZoneId), nullptr);
    EXPECT_EQ(Finger(Touch::kRightZoneId), nullptr);
    Input::SetTextEntry(false);
    // No new key event is sent here: W is still held from before, and that alone puts the finger
    // down once the text field lets go of the keyboard.
    world.Step();
    EXPECT_NE(Finger(Touch::kLeftZoneId), nullptr);
}

TEST_F(SdlInput, KeyTappedBetweenFramesStillCounts) {
    Send(KeyEvent(true, SDL_SCANCODE_ESCAPE));
    Send(KeyEvent(false, SDL_SCANCODE_ESCAPE));
    Send(KeyEvent(true, SDL_SCANCODE_UP));
    Send(KeyEvent(false, SDL_SCANCODE_UP));
    // Both keys are already up when the frame is made, so a source that looked only at the held
    // state would miss them. The press shows in this frame and the finger's lift in the next.
    world.Step();
    EXPECT_TRUE(Input::backKeyDown());
    ASSERT_NE(Finger(Touch::kRightZoneId), nullptr);
    EXPECT_EQ(Finger(Touch::kRightZoneId)->phase, TouchPhase::Began);
    world.Step();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_EQ(Finger(Touch::kRightZoneId)->phase, TouchPhase::Ended);
}

TEST_F(SdlInput, BackKeyIsDownForOneFrameAndIgnoresRepeats) {
    // Escape and Android's back button both count as the back key, yet each keeps its own Key
    // value while held.
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        Send(KeyEvent(true, code));
        world.Step();
        EXPECT_TRUE(Input::backKeyDown());
        Send(KeyEvent(true, code, /*repeat=*/true));
        world.Step();
        EXPECT_FALSE(Input::backKeyDown());
        EXPECT_TRUE(Input::GetKey(code == SDL_SCANCODE_ESCAPE ? Key::Escape : Key::Back));
        Send(KeyEvent(false, code));
        world.Step();
        EXPECT_FALSE(Input::GetKey(Key::Escape));
        EXPECT_FALSE(Input::GetKey(Key::Back));
    }
}

TEST_F(SdlInput, MouseDragIsOneTouch) {
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 900));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Touch::kMouseId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The extra 1 is there because rows run from 0 to 959: window row 900 becomes 59, and the
    // bottom row 959 becomes 0.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, kH - 1 - 900}));  // y flipped
    EXPECT_TRUE(Input::pointerPressed());

    Send(MouseEvent(SDL_MOUSEMOTION, 110, 800));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{110, kH - 1 - 800}));
    EXPECT_FALSE(Input::pointerPressed());
    EXPECT_TRUE(Input::pointerHeld());

    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Send(MouseEvent(SDL_MOUSEBUTTONUP, 120, 700));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The release brings its own place, which no motion event reported before, and the touch ends
    // there rather than at the last drag point.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{120, kH - 1 - 700}));
    EXPECT_TRUE(Input::pointerReleased());
    EXPECT_FALSE(Input::pointerHeld());

    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Moving the mouse without a button moves the pointer only.
    Send(MouseEvent(SDL_MOUSEMOTION, 5, 5));
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::pointerPosition(), (Vector2{5, kH - 1 - 5}));
}

TEST_F(SdlInput, ClickWithinOneFrameShowsBeganThenEnded) {
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 300, 300));
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 300, 300));
    // A touch has one phase per frame, so the press is shown first and the release waits for the
    // next Step. Otherwise game code would never see the click begin.
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlInput, FingersBecomeTouchesAndTheirMadeUpMouseIsIgnored) {
    Send(FingerEvent(SDL_FINGERDOWN, 77, 0.25f, 0.75f));
    // SDL also reports the finger as a mouse; that must not add a second touch.
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 135, 720, SDL_TOUCH_MOUSEID));
    Send(FingerEvent(SDL_FINGERDOWN, 78, 0.9f, 0.5f));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's finger ids 77 and 78 are replaced by small ones, counted from 1 in the order the
    // fingers came down.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    // The place is (135, 240): x is 0.25 * 540, and y is turned over to (1 - 0.75) * 960.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{0.25f * kW, 0.25f * kH}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Send(FingerEvent(SDL_FINGERMOTION, 78, 0.9f, 0.25f));
    Send(FingerEvent(SDL_FINGERUP, 77, 0.25f, 0.75f));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(1).position.y, 0.75f * kH);

    // A new finger takes the lowest free id again.
    Send(FingerEvent(SDL_FINGERDOWN, 90, 0.5f, 0.5f));
    // Finger 77 was reported as Ended in the frame before, which frees id 1, while finger 78 is
    // still down and keeps id 2.
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_NE(Finger(1), nullptr);
    EXPECT_EQ(Finger(1)->phase, TouchPhase::Began);
}

TEST_F(SdlInput, KeyFingerCarriesOnFromAMouseDragInItsZone) {
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 40, kH - 1 - 300));
    Send(MouseEvent(SDL_MOUSEBUTTONUP, 40, kH - 1 - 300));
    // Three steps let the click show its beginning and its end and then leave the list, so only
    // the remembered height is left.
    world.Step(3);
    Send(KeyEvent(true, SDL_SCANCODE_S));
    world.Step();
    ASSERT_NE(Finger(Touch::kLeftZoneId), nullptr);
    // The click at x 40 was in the left zone, so the key finger lands at its height of 300 and not
    // at mid-screen, 480.
    EXPECT_FLOAT_EQ(Finger(Touch::kLeftZoneId)->position.y, 300);
}

TEST_F(SdlInput, TextAndFocusLoss) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The first letter takes two bytes in UTF-8, so the check below also shows that text passes
    // through whole.
    std::strcpy(text.text.text, "Łu");
    Send(text);
    Send(MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10));
    Send(KeyEvent(true, SDL_SCANCODE_W));
    world.Step();
    EXPECT_EQ(Input::textTyped(), "Łu");
    world.Step();
    EXPECT_EQ(Input::textTyped(), "");

    // The window hears no releases once focus is gone: touches cancel, key fingers lift.
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(lost);
    world.Step();
    ASSERT_NE(Finger(Touch::kMouseId), nullptr);
    EXPECT_EQ(Finger(Touch::kMouseId)->phase, TouchPhase::Canceled);
    EXPECT_EQ(Finger(Touch::kLeftZoneId)->phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // No key-up was ever sent for W; losing the focus alone must let go of it, or the ship would
    // go on steering.
    EXPECT_FALSE(Input::GetKey(Key::W));
}

}  // namespace
