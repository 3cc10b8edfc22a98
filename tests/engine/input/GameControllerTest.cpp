// A game controller's sticks and buttons as the game reads them: made-up SDL controller
// events in, the steering zones' fingers and the back key out. No pad is needed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/GameControllers.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kW = 540, kH = 960;
constexpr float kBand = kH * 3.0f / 5.4f;  // the fingers' travel, crossed in a second at full push

SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

SDL_Event Button(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event Removed(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

const Touch* Finger(int id) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == id) return &t;
    return nullptr;
}

class Controller : public ::testing::Test {
protected:
    Controller() {
        Input::SetScreenSize(kW, kH);
        world.engine.AddModule(source);
    }
    ~Controller() override { Input::Clear(); }
    void Send(const SDL_Event& e) { source.HandleEvent(e); }

    TestWorld world;
    SdlInputSource source;
};

TEST(ControllerStick, AxisValuesBecomePushesWithADeadZone) {
    struct Case {
        int raw;
        float push;
    };
    const Case cases[] = {
        {0, 0},          {8000, 0},      {-8191, 0},  // inside a quarter of the throw: at rest
        {-32768, 1},     {32767, -1},                 // full throw up and down (SDL: down positive)
        {-20480, 0.5f},  {20480, -0.5f},              // half way beyond the dead zone: half pace
        {-8600, 0.016f},                              // just past the edge: barely moving
    };
    for (const Case& c : cases) EXPECT_NEAR(GameControllers::StickPush(c.raw, 0.25f), c.push, 0.01f) << c.raw;
    EXPECT_FLOAT_EQ(GameControllers::StickPush(-1, 0), 1.0f / 32768);  // no dead zone: every tremor counts
}

TEST_F(Controller, EachStickDrivesItsShipsFingerAndLiftsItAtRest) {
    struct Case {
        SDL_GameControllerAxis axis;
        int finger;
        float x;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, Touch::kLeftZoneId, kW / 8.0f},
        {SDL_CONTROLLER_AXIS_RIGHTY, Touch::kRightZoneId, kW * 7 / 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finger);
        TestWorld w;
        SdlInputSource fresh;
        w.engine.AddModule(fresh);

        fresh.HandleEvent(Axis(3, c.axis, -32768));  // full up
        w.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).fingerId, c.finger);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, c.x);
        w.Step(15);  // a quarter second at full pace
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_NEAR(Input::GetTouch(0).position.y, kH / 2.0f + kBand / 4, 0.5f);

        // Half way down: half the pace, the other way.
        fresh.HandleEvent(Axis(3, c.axis, 20480));
        w.Step(30);
        EXPECT_NEAR(Input::GetTouch(0).position.y, kH / 2.0f, 0.5f);

        // Back inside the dead zone: the finger lifts where it is, and stays lifted.
        fresh.HandleEvent(Axis(3, c.axis, 4000));
        w.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        w.Step();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(Controller, TheSideAxesAndTheTriggersSteerNothing) {
    for (auto axis : {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_TRIGGERLEFT})
        Send(Axis(1, axis, 32767));
    world.Step(3);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Controller, StickAndKeysShareOneFingerAndAPulledPadLetsGo) {
    // W and the left stick up together: one finger, no faster than full pace.
    SDL_Event w{};
    w.type = SDL_KEYDOWN;
    w.key.keysym.scancode = SDL_SCANCODE_W;
    Send(w);
    Send(Axis(5, SDL_CONTROLLER_AXIS_LEFTY, -32768));
    world.Step();
    world.Step(30);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(Finger(Touch::kLeftZoneId)->position.y, kH / 2.0f + kBand / 2, 0.5f);
    w.type = SDL_KEYUP;
    Send(w);

    // The right stick of the same pad is pushed, then the pad is pulled out.
    Send(Axis(5, SDL_CONTROLLER_AXIS_RIGHTY, 32767));
    world.Step();
    ASSERT_NE(Finger(Touch::kRightZoneId), nullptr);
    Send(Removed(5));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Finger(Touch::kLeftZoneId)->phase, TouchPhase::Ended);
    EXPECT_EQ(Finger(Touch::kRightZoneId)->phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(source.controllers().count(), 0);
}

TEST_F(Controller, TheStrongestPushOfTwoPadsSteers) {
    Send(Axis(1, SDL_CONTROLLER_AXIS_LEFTY, -20480));  // half up
    Send(Axis(2, SDL_CONTROLLER_AXIS_LEFTY, 32767));   // full down
    world.Step();
    world.Step(15);
    EXPECT_NEAR(Finger(Touch::kLeftZoneId)->position.y, kH / 2.0f - kBand / 4, 0.5f);
    Send(Removed(2));
    world.Step(30);
    EXPECT_NEAR(Finger(Touch::kLeftZoneId)->position.y, kH / 2.0f, 0.5f);
}

TEST_F(Controller, BIsTheBackKeyAndAIsEnterEvenWhenTappedBetweenFrames) {
    Send(Button(1, SDL_CONTROLLER_BUTTON_B, true));
    Send(Button(1, SDL_CONTROLLER_BUTTON_B, false));
    Send(Button(1, SDL_CONTROLLER_BUTTON_A, true));
    world.Step();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKeyDown(Key::Enter));
    world.Step();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter));
    EXPECT_TRUE(Input::GetKey(Key::Enter));  // still held
    // A pad's other buttons are no keys; the window losing the focus lets go of A.
    Send(Button(1, SDL_CONTROLLER_BUTTON_X, true));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    world.Step();
    EXPECT_TRUE(Input::frame().keysDown.empty());
    EXPECT_FALSE(Input::GetKey(Key::Enter));
}

}  // namespace
