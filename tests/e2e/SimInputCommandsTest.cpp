// floemark-sim's input commands (steer, touch, key, type) against a headless game host:
// each shows in the next frame, and bad lines say why.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/host/GameHost.h"
#include "app/sim/SimDriver.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// The same through floemark-sim's commands, and the reasons bad lines give.
class SimInput : public ::testing::Test {
protected:
    SimInput() : host(Options()), driver(host) {}
    // Input is shared by the whole process, so a finger still held here would show up in the next
    // test.
    ~SimInput() override { Input::Clear(); }
    static floemark::HostOptions Options() {
        floemark::HostOptions o;
        o.headless = true;
        o.loadScene = false;
        // The expected positions and the ranges in the refusals below depend on this size.
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        return o;
    }
    std::optional<std::string> Run(const std::string& line) { return driver.Execute(line, out); }

    floemark::GameHost host;
    floemark::SimDriver driver;
    std::ostringstream out;
};

// A command only queues its input, so the touch count is still 0 until a frame has run.
TEST_F(SimInput, CommandsShowInTheNextFrame) {
    ASSERT_EQ(Run("steer right -1.35"), std::nullopt);
    ASSERT_EQ(Run("key escape"), std::nullopt);
    ASSERT_EQ(Run("type hello   there"), std::nullopt);
    EXPECT_EQ(Input::touchCount(), 0);
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    ASSERT_EQ(Input::touchCount(), 1);
    // -1.35 is half of the -2.7 limit, and 945 is halfway from the middle of the screen's right
    // half, 810, to its edge at 1080. The height 480 is a quarter of 1920.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{945, 480}));
    EXPECT_TRUE(Input::backKeyDown());
    // The three spaces typed arrive as one.
    EXPECT_EQ(Input::textTyped(), "hello there");
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    // A steering finger stays down until it is released, while a key press lasts a single frame.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::backKeyDown());
    ASSERT_EQ(Run("release right"), std::nullopt);
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    ASSERT_EQ(Run("touch 0 540 960 began"), std::nullopt);
    ASSERT_EQ(Run("frames 1"), std::nullopt);
    // A count of 1 also shows that the released steering finger, still listed as Ended one frame
    // earlier, is gone.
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
    // The lines run one after another on the same host, so the refusal of "release left" also
    // shows that the bad steer lines before it put no finger down.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto e = Run(c.line);
        ASSERT_TRUE(e.has_value());
        EXPECT_NE(e->find(c.reason), std::string::npos) << *e;
        // A reason has to fit on one line of output.
        EXPECT_EQ(e->find('\n'), std::string::npos);
    }
}

}  // namespace
