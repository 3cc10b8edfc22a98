// Input made by scripts (floemark-sim and tests): steering fingers held at world heights,
// touches, keys and text, each showing in the next frame.
#include <gtest/gtest.h>

#include <sstream>

#include "app/host/GameHost.h"
#include "app/sim/SimDriver.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardFingers.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr int kW = 540, kH = 960;

class Scripted : public ::testing::Test {
protected:
    Scripted() {
        Input::SetScreenSize(kW, kH);
        world.engine.AddModule(input);
    }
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
    EXPECT_TRUE(KeyboardFingers::InLeftZone(Input::GetTouch(0).position.x, kW));

    world.Step(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    input.Steer(ScriptedInput::Zone::Left, 1.35f);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 0.75f * kH);
    // Steering to the same height again is no move.
    input.Steer(ScriptedInput::Zone::Left, 1.35f);
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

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
    } cases[] = {{-2.7f, 0}, {2.7f, kH}, {0, kH / 2.0f}, {1.85f, (1.85f + 2.7f) / 5.4f * kH}, {-1.5f, 1.2f / 5.4f * kH}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldY);
        input.Steer(ScriptedInput::Zone::Right, c.worldY);
        world.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, kW * 7 / 8.0f);
        EXPECT_TRUE(KeyboardFingers::InRightZone(Input::GetTouch(0).position.x, kW));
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
    EXPECT_EQ(Input::pointerPosition(), (Vector2{270, 100}));
    world.Step();
    ASSERT_EQ(Input::touchCount(), 3);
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

// The same through floemark-sim's commands, and the reasons bad lines give.
class SimInput : public ::testing::Test {
protected:
    SimInput() : host(Options()), driver(host) {}
    ~SimInput() override { Input::Clear(); }
    static floemark::HostOptions Options() {
        floemark::HostOptions o;
        o.headless = true;
        o.loadScene = false;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        return o;
    }
    std::optional<std::string> Run(const std::string& line) { return driver.Execute(line, out); }

    floemark::GameHost host;
    floemark::SimDriver driver;
    std::ostringstream out;
};

TEST_F(SimInput, CommandsShowInTheNextFrame) {
    ASSERT_EQ(Run("steer right -1.35"), std::nullopt);
    ASSERT_EQ(Run("key escape"), std::nullopt);
    ASSERT_EQ(Run("type hello   there"), std::nullopt);
    EXPECT_EQ(Input::touchCount(), 0);
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{945, 480}));
    EXPECT_TRUE(Input::backKeyDown());
    EXPECT_EQ(Input::textTyped(), "hello there");
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::backKeyDown());
    ASSERT_EQ(Run("release right"), std::nullopt);
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    ASSERT_EQ(Run("touch 0 540 960 began"), std::nullopt);
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{540, 960}));
}

TEST_F(SimInput, BadLinesSayWhy) {
    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"steer up 1", "steer needs left or right"},
        {"steer left", "steer needs left or right"},
        {"steer left 3", "from -2.7 to 2.7"},
        {"steer left high", "from -2.7 to 2.7"},
        {"release left", "no finger is held on the left"},
        {"release", "release needs left or right"},
        {"touch 0 -5 10 began", "x from 0 to 1080 and y from 0 to 1920"},
        {"touch 0 10 2000 began", "x from 0 to 1080 and y from 0 to 1920"},
        {"touch 0 10 10 jumped", "unknown touch phase 'jumped'"},
        {"touch x 10 10 began", "finger id"},
        {"touch 0 10 10", "touch needs a finger id, x, y and a phase"},
        {"key f13", "unknown key 'f13'"},
        {"key", "key needs one key name"},
        {"type", "type needs some text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto e = Run(c.line);
        ASSERT_TRUE(e.has_value());
        EXPECT_NE(e->find(c.reason), std::string::npos) << *e;
        EXPECT_EQ(e->find('\n'), std::string::npos);
    }
}

}  // namespace
