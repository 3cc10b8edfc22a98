// The pulse that the game switches on for a panel: it swings the scale or the opacity
// while enabled and puts the value back when switched off.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/PulseAnimation.h"
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

TEST(PulseAnimation, SwingsTheScaleOncePerPeriodWhileSwitchedOn) {
    testing_support::TestWorld w;
    GameObject& panel = Ui::CreateObject(w.scene, "Panel");
    panel.transform().SetLocalScale({2, 2, 1});
    auto& pulse = panel.AddComponent<PulseAnimation>();
    pulse.SetEnabled(false);
    pulse.SetRange(1, 1.5f);
    pulse.SetPeriod(0.5f);
    w.Step(10);
    EXPECT_EQ(panel.transform().localScale(), (Vector3{2, 2, 1})) << "off: nothing moves";

    pulse.SetEnabled(true);
    float low = 100, high = 0;
    for (int i = 0; i < 30; ++i) {  // one period and a bit
        w.Step();
        low = std::min(low, panel.transform().localScale().x);
        high = std::max(high, panel.transform().localScale().x);
    }
    EXPECT_NEAR(low, 2, 0.05f);
    EXPECT_NEAR(high, 3, 0.05f);
    pulse.SetEnabled(false);
    EXPECT_EQ(panel.transform().localScale(), (Vector3{2, 2, 1}));
}

TEST(PulseAnimation, SwingsTheGroupsOpacityInAlphaMode) {
    testing_support::TestWorld w;
    GameObject& panel = Ui::CreateObject(w.scene, "Panel");
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& pulse = panel.AddComponent<PulseAnimation>();
    pulse.SetEnabled(false);
    pulse.SetKind(PulseKind::Alpha);
    pulse.SetRange(0.2f, 1);
    pulse.SetEnabled(true);
    w.Step(30);  // half of the default one-second period: the far end of the swing
    EXPECT_NEAR(group.alpha(), 1, 0.02f);
    w.Step(30);
    EXPECT_NEAR(group.alpha(), 0.2f, 0.02f);
    pulse.SetEnabled(false);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
}

}  // namespace
