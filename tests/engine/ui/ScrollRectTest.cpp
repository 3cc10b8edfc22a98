// A long list in a scroll view draws only what lies in its viewport, from the very first
// frame it shows: a list shown in the middle of a frame (by a routine, a window opening)
// has not started yet when the frame is drawn, and without culling then it would draw
// every entry once.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/DrawTestWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;
using testing_support::DrawTestWorld;

constexpr int kEntries = 40;
constexpr float kEntryHeight = 45;

// Counts, as each frame is drawn, the entries that would be drawn.
struct DrawProbe : EngineModule {
    std::function<int()> count;
    std::vector<int> seen;
    void Draw(Scene&) override { seen.push_back(count()); }
};

// Shows an object in the middle of a frame, once, the way a window's routine does.
struct ShowLater : Component {
    GameObject* target = nullptr;
    void Update() override {
        if (target && !target->activeSelf()) target->SetActive(true);
    }
};

struct ShowCase {
    const char* name;
    bool showTheWindow;  // the window over the list, else the list's own viewport
};

class ListShown : public ::testing::TestWithParam<ShowCase> {
protected:
    ListShown() : w(270, 480) {
        w.AddCamera();
        Canvas& canvas = Ui::CreateCanvas(w.scene, "Canvas", 0);
        window = &Ui::CreateObject(canvas.transform(), "Window");
        Ui::Rect(*window).StretchToParent();
        Image& viewport = Ui::CreateImage(window->transform(), "List", {230, 200});
        list = &viewport.gameObject();
        GameObject& content = Ui::CreateObject(viewport.transform(), "Content");
        RectTransform& contentRect = Ui::Rect(content);
        contentRect.SetAnchors({0.5f, 1}, {0.5f, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({230, kEntryHeight * kEntries});
        auto& scroll = list->AddComponent<ScrollRect>();
        scroll.content = &contentRect;
        for (int i = 0; i < kEntries; ++i) {
            Image& entry = Ui::CreateImage(content.transform(), "Entry", {220, 40});
            entry.transform().SetLocalPosition({0, -25.0f - kEntryHeight * static_cast<float>(i), 0});
            entries.push_back(&entry.gameObject());
        }
        probe.count = [this] {
            int n = 0;
            for (GameObject* e : entries) n += e->activeInHierarchy();
            return n;
        };
        w.engine.AddModule(probe);
    }
    ~ListShown() override { w.engine.RemoveModule(probe); }

    DrawTestWorld w;
    GameObject* window = nullptr;
    GameObject* list = nullptr;
    std::vector<GameObject*> entries;
    DrawProbe probe;
};

TEST_P(ListShown, DrawsOnlyTheEntriesInViewInItsFirstFrame) {
    GameObject& hidden = GetParam().showTheWindow ? *window : *list;
    hidden.SetActive(false);
    w.Step(2);
    GameObject& shower = w.scene.CreateObject("Shower");
    shower.AddComponent<ShowLater>().target = &hidden;
    probe.seen.clear();
    w.Step(3);
    // 200 units of viewport and 8 of margin above and below hold five entries of 45.
    ASSERT_EQ(probe.seen.size(), 3u);
    for (int n : probe.seen) {
        EXPECT_GE(n, 4);
        EXPECT_LE(n, 6);
    }
    EXPECT_TRUE(entries.front()->activeInHierarchy());
    EXPECT_FALSE(entries.back()->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Cases, ListShown,
                         ::testing::Values(ShowCase{"ItsViewport", false}, ShowCase{"TheWindowOverIt", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
