// Phones with a notch and a home bar, a phone on its side and a tablet: on the menu, in
// flight and on the reward window, every control and every word the interface shows lies
// inside the screen's safe area, while the backdrops (the world, the loading doors) fill
// the bands around it. Pictures of the screens are saved for a look (FLOEMARK_SCREENSHOT_DIR,
// or the test's temporary folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFrame.h"
#include "game/flow/GameRun.h"
#include "support/ScreenBoxes.h"

namespace floemark {
namespace {

using flowtest::GameRun;
using flowtest::Profile;
using screen_test::Box;

struct Shape {
    const char* name;
    GameRun::Screen screen;
};

// A phone of 390 x 844 points at three pixels each with its 47- and 34-point bands, the
// same phone on its side (the notch on the left, rounded corners on the right), and a
// tablet with a thin bar at the top.
const Shape kShapes[] = {
    {"phone", {1170, 2532, {.left = 0, .top = 141, .right = 0, .bottom = 102}}},
    {"sideways", {2532, 1170, {.left = 141, .top = 0, .right = 141, .bottom = 63}}},
    {"tablet", {2048, 1536, {.left = 0, .top = 48, .right = 0, .bottom = 40}}},
};

// The boxes in screen pixels (from the top left) of what the player reads and presses.
struct Shown {
    std::string what;
    Box box;
};
std::vector<Shown> ControlsAndWords(engine::Scene& scene) {
    const engine::UiFrame frame = engine::UiFrame::Build(scene);
    const engine::Affine2 toPixels = frame.view().WorldToPixels();
    auto pixels = [&](Box b) {
        const engine::Vector2 p = toPixels.Apply({b.x0, b.y0}), q = toPixels.Apply({b.x1, b.y1});
        return Box{std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    };
    std::vector<Shown> out;
    for (const engine::UiItem& item : frame.items()) {
        if (item.alpha <= 0.01f) continue;
        engine::Graphic* g = item.graphic;
        engine::RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        if (auto* t = dynamic_cast<engine::Text*>(g)) {
            if (!t->text().empty())
                out.push_back(
                    {screen_test::PathOf(g->gameObject()) + " '" + t->text() + "'", pixels(screen_test::InkOf(*t))});
            continue;
        }
        auto* control = g->gameObject().GetComponent<engine::Selectable>();
        // A backdrop that takes presses (a shade, a tap-anywhere) covers the screen on purpose.
        const engine::Rect r = rt->rect(), f = rt->filledRect();
        const bool backdrop = f.width > r.width || f.height > r.height;
        if (control && control->isActiveAndEnabled() && g->raycastTarget() && !backdrop)
            out.push_back({screen_test::PathOf(g->gameObject()), pixels(screen_test::RectOf(*rt))});
    }
    return out;
}

void ExpectInside(GameRun& run, const Shape& s, const std::string& screenName) {
    SCOPED_TRACE(screenName);
    const GameRun::Screen& sc = s.screen;
    const Box safe{static_cast<float>(sc.safeArea.left), static_cast<float>(sc.safeArea.top),
                   static_cast<float>(sc.width - sc.safeArea.right),
                   static_cast<float>(sc.height - sc.safeArea.bottom)};
    const Box screen{0, 0, static_cast<float>(sc.width), static_cast<float>(sc.height)};
    const auto shown = ControlsAndWords(run.host().scene());
    EXPECT_GT(shown.size(), 3u);
    for (const Shown& x : shown) {
        // What lies wholly off the screen (an open door's words) is not shown at all.
        if (!screen.Overlaps(x.box)) continue;
        EXPECT_TRUE(safe.Contains(x.box, 1.0f))
            << x.what << " at " << x.box.x0 << "," << x.box.y0 << " .. " << x.box.x1 << "," << x.box.y1;
    }
    const char* folder = std::getenv("FLOEMARK_SCREENSHOT_DIR");
    const auto file = std::filesystem::path(folder ? folder : ::testing::TempDir()) /
                      ("safe-area-" + std::string(s.name) + "-" + screenName + ".png");
    EXPECT_EQ(run.Run("screenshot " + file.string()), std::nullopt);
}

TEST(SafeArea, ControlsAndWordsLieInsideItOnTheMenuInFlightAndOnTheReward) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        GameRun run(Profile(3, 500), 1, true, R"({"offline": true})", s.screen);
        run.ToMenu();
        ExpectInside(run, s, "menu");
        run.OpenMission();
        ExpectInside(run, s, "mission");
        ASSERT_EQ(run.Run("tap WindowBeforeStartButton"), std::nullopt);
        ASSERT_EQ(run.Run("wait flight 30"), std::nullopt);
        run.Frames(120);
        ExpectInside(run, s, "flight");
        run.Arrive();
        ASSERT_EQ(run.Run("wait docked 30"), std::nullopt);
        ASSERT_TRUE(run.Until([&] { return run.manager().rewardButtonClaim->activeSelf(); }, 5));
        ExpectInside(run, s, "reward");
    }
}

// The loading doors shut over the whole screen, bands and all, and open clear of it.
TEST(SafeArea, TheLoadingDoorsCoverTheWholeScreenAndOpenOffIt) {
    const Shape& s = kShapes[0];
    GameRun run(Profile(3, 500), 1, true, R"({"offline": true})", s.screen);
    run.ToMenu();
    auto doorBoxes = [&] {
        engine::Scene& scene = run.host().scene();
        const engine::UiFrame frame = engine::UiFrame::Build(scene);
        const engine::Affine2 toPixels = frame.view().WorldToPixels();
        std::vector<Box> out;
        for (const char* name : {"Top", "Bottom"}) {
            engine::GameObject* door = nullptr;
            scene.ForEachObject([&](engine::GameObject& o) {
                if (!door && o.name() == name && o.transform().parent() &&
                    o.transform().parent()->gameObject().name() == "LoadingScreen")
                    door = &o;
            });
            if (!door) continue;
            const Box b = screen_test::RectOf(*dynamic_cast<engine::RectTransform*>(&door->transform()));
            const engine::Vector2 p = toPixels.Apply({b.x0, b.y0}), q = toPixels.Apply({b.x1, b.y1});
            out.push_back({std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)});
        }
        return out;
    };
    const float w = static_cast<float>(s.screen.width), h = static_cast<float>(s.screen.height);
    auto open = doorBoxes();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_LE(open[0].y1, 0.5f) << "the open top door is above the screen";
    EXPECT_GE(open[1].y0, h - 0.5f) << "the open bottom door is below it";
    ASSERT_EQ(run.Run("doors close"), std::nullopt);
    run.Frames(180);
    auto shut = doorBoxes();
    ASSERT_EQ(shut.size(), 2u);
    const Box top = shut[0], bottom = shut[1];
    EXPECT_LE(top.y0, 0.5f);
    EXPECT_GE(bottom.y1, h - 0.5f);
    EXPECT_GE(top.y1 + 0.5f, bottom.y0) << "shut, they meet";
    for (const Box& b : shut) {
        EXPECT_LE(b.x0, 0.5f);
        EXPECT_GE(b.x1, w - 0.5f);
    }
}

}  // namespace
}  // namespace floemark
