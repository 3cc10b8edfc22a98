// Input made by scripts (floemark-sim and tests): steering fingers held at world heights,
// touches, keys and text, each showing in the next frame.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/Input.h"
#include "engine/input/KeyboardFingers.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Every test queues calls on a ScriptedInput, steps the TestWorld that holds it as a module, and
// then reads the result back through Input. The order matters: the checks describe the frame made
// by the latest Step, not the calls queued since. Expected places are fractions of a 540 by 960
// screen with y counted up from the bottom, so the screen size is set before anything is stepped.
constexpr int kW = 540, kH = 960;

class Scripted : public ::testing::Test {
protected:
    Scripted() {
        Input::SetScreenSize(kW, kH);
        world.engine.AddModule(input);
    }
    // Input is reached without an object, so what a test leaves in it would otherwise still be
    // there for the next one.
    ~Scripted() override { Input::Clear(); }

    TestWorld world;
    ScriptedInput input;
};

TEST_F(Scripted, SteerHoldsAFingerUntilReleased) {
    input.Steer(ScriptedInput::Zone::Left, 0);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, Touch::kLeftZoneId);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{kW / 8.0f, kH / 2.0f}));
    EXPECT_TRUE(KeyboardFingers::InLeftZone(Input::GetTouch(0).position.x, kW, kH));

    world.Step(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The height 1.35 lies (1.35 + 2.7) / 5.4 = 0.75 of the way up the view, which is y 720.
    input.Steer(ScriptedInput::Zone::Left, 1.35f);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.75f * kH);
    // Steering to the same height again is no move.
    input.Steer(ScriptedInput::Zone::Left, 1.35f);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The answer tells whether a finger was there to lift. The lift itself shows as Ended in the
    // next frame, and the touch is gone in the one after.
    EXPECT_TRUE(input.Release(ScriptedInput::Zone::Left));
    EXPECT_FALSE(input.Release(ScriptedInput::Zone::Left));  // already lifting
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(input.Release(ScriptedInput::Zone::Left));
}

TEST_F(Scripted, SteerMapsWorldHeightThroughTheFixedCamera) {
    struct Case {
        float worldY;
        float screenY;
    } cases[] = {
        {-2.7f, 0}, {2.7f, kH}, {0, kH / 2.0f}, {1.85f, (1.85f + 2.7f) / 5.4f * kH}, {-1.5f, 1.2f / 5.4f * kH}};
    // The finger is not released between cases, so one finger moves from height to height and the
    // count stays at one. For 1.85 the sum is 4.55 / 5.4 * 960, about 808.9.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldY);
        input.Steer(ScriptedInput::Zone::Right, c.worldY);
        world.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, kW * 7 / 8.0f);
        EXPECT_TRUE(KeyboardFingers::InRightZone(Input::GetTouch(0).position.x, kW, kH));
        EXPECT_NEAR(Input::GetTouch(0).position.y, c.screenY, 1e-3f);
    }
}

TEST_F(Scripted, BothZonesAtOnceAndTouchesHeldUntilEnded) {
    input.Steer(ScriptedInput::Zone::Left, 1);
    input.Steer(ScriptedInput::Zone::Right, -1);
    input.SetTouch(3, {270, 100}, TouchPhase::Began);
    world.Step();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_TRUE(Input::pointerPressed());
    // The pointer follows the plain touch, not the two steering fingers.
    EXPECT_EQ(Input::pointerPosition(), (Vector2{270, 100}));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 3);
    // Index 2 relies on the touch being listed after both steering fingers.
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Stationary);
    input.SetTouch(3, {280, 110}, TouchPhase::Ended);
    world.Step();
    EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::pointerReleased());
    world.Step();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(Scripted, KeysAndTextLastOneFrame) {
    input.PressKey(Key::Escape);
    input.Type("Ada");
    world.Step();
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_TRUE(Input::GetKey(Key::Escape));
    EXPECT_EQ(Input::textTyped(), "Ada");
    world.Step();
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_EQ(Input::textTyped(), "");
}

}  // namespace
