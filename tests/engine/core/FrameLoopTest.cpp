// The frame order as game code sees it: hooks, fixed steps, routines and destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Shared by the loggers, the probe and the routines, so the order of entries is the order of calls
// across all of them. It outlives each test and has to be emptied between them.
std::vector<std::string> journal;

// Writes "id.Hook" for each hook it receives. The id must be set before Awake runs if that entry
// is to carry it, which is why Make builds inside a scope.
struct Logger : Component {
    std::string id;
    void Awake() override { journal.push_back(id + ".Awake"); }
    void OnEnable() override { journal.push_back(id + ".OnEnable"); }
    void Start() override { journal.push_back(id + ".Start"); }
    void FixedUpdate() override { journal.push_back(id + ".FixedUpdate"); }
    void Update() override { journal.push_back(id + ".Update"); }
    void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(id + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

// Adds three endless routines, one for each kind of wait. Each runs to its first co_await inside
// Start and logs only after resuming, so an entry marks the point in the frame where that wait
// ends.
struct RoutineLogger : Logger {
    void Start() override {
        Logger::Start();
        StartRoutine(Frames());
        StartRoutine(Ends());
        StartRoutine(Fixed());
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame();
            journal.push_back(id + ".nextFrame");
        }
    }
    Routine Ends() {
        for (;;) {
            co_await EndOfFrame();
            journal.push_back(id + ".endOfFrame");
        }
    }
    Routine Fixed() {
        for (;;) {
            co_await FixedStep();
            journal.push_back(id + ".fixedStep");
        }
    }
};

struct PhysicsProbe : EngineModule {
    void PollInput() override { journal.push_back("input"); }
    void PhysicsStep(Scene&) override { journal.push_back("physics"); }
    void Draw(Scene&) override { journal.push_back("draw"); }
};

// Builds like a template does, so Awake sees the id.
template <class T>
T& Make(Scene& s, const std::string& id) {
    // The scope holds back Awake and OnEnable until it closes, here as the function returns, by
    // which time the id is set. The hooks therefore run before the caller gets its reference, even
    // when the caller is itself inside Update.
    Scene::BuildScope build(s);
    auto& c = s.CreateObject(id).AddComponent<T>();
    c.id = id;
    return c;
}

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
};

TEST_F(FrameLoop, OneFrameRunsEveryStepInOrder) {
    TestWorld w;
    PhysicsProbe probe;
    w.engine.AddModule(probe);
    Make<RoutineLogger>(w.scene, "a");
    // Created outside a build scope, Awake and OnEnable run at once.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    journal.clear();

    // Frame 1: 1/60 s is below one fixed step, so no FixedUpdate; Start, then Update.
    w.Step();
    // The routines began waiting in this frame's Start. Only the end of the frame is still to
    // come, so neither nextFrame nor fixedStep appears yet.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"input", "a.Start", "a.Update", "a.LateUpdate", "draw", "a.endOfFrame"}));
    journal.clear();

    // Frame 2: the accumulator now holds a fixed step.
    w.Step();
    // Two frames make 0.033 s, enough for one 0.02 s step. A routine waiting for the fixed step
    // resumes after physics and so sees its results; one waiting for the next frame resumes
    // between Update and LateUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"input", "a.FixedUpdate", "physics", "a.fixedStep", "a.Update",
                                                 "a.nextFrame", "a.LateUpdate", "draw", "a.endOfFrame"}));
}

TEST_F(FrameLoop, FixedStepsFollowGameTime) {
    TestWorld w;
    PhysicsProbe probe;
    w.engine.AddModule(probe);
    w.Step(600);
    long steps = std::count(journal.begin(), journal.end(), "physics");
    // Frames and steps don't divide evenly, so the remainder has to be carried from frame to
    // frame. Dropping it would give no steps at all, as a single frame is shorter than a step.
    EXPECT_EQ(steps, 500);  // 10 s of 0.02 s steps
    EXPECT_NEAR(Time::time(), 10.0f, 1e-4f);
    EXPECT_EQ(Time::frameCount(), 600);
}

// Creates one child from inside its own Update. The flag is set before the child is made, and
// later frames only log.
struct Spawner : Logger {
    bool spawned = false;
    void Update() override {
        Logger::Update();
        if (!spawned) {
            spawned = true;
            Make<Logger>(scene(), "child");
        }
    }
};

TEST_F(FrameLoop, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    TestWorld w;
    Make<Spawner>(w.scene, "spawner");
    // Drops the spawner's own Awake and OnEnable, which ran while Make was returning.
    journal.clear();
    w.Step();
    // The new object woke inside Update but neither starts nor updates in this frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Start", "spawner.Update", "child.Awake", "child.OnEnable",
                                                 "spawner.LateUpdate"}));
    journal.clear();
    w.Step();
    // Start comes before the first FixedUpdate and Update of the new object; this frame's
    // fixed step ran before it had started.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner.FixedUpdate", "child.Start", "spawner.Update", "child.Update",
                                                 "spawner.LateUpdate", "child.LateUpdate"}));
}

// Asks for the destruction on every Update while the victim exists. The Ref reads empty once the
// object is gone, so later frames do nothing.
struct Killer : Logger {
    Ref<GameObject> victim;
    void Update() override {
        Logger::Update();
        if (victim) scene().Destroy(victim.Get());
    }
};

TEST_F(FrameLoop, DestroyIsDeferredToTheEndOfTheFrame) {
    TestWorld w;
    auto& victim = Make<Logger>(w.scene, "victim");
    // Never mentioned to Destroy; it has to go because its parent does.
    auto& child = w.scene.CreateObject("victimChild", &victim.transform());
    auto& killer = Make<Killer>(w.scene, "killer");
    killer.victim = &victim.gameObject();
    // Refs are taken before the step because the plain references above dangle once the objects
    // are destroyed, while a Ref can still be tested.
    Ref<GameObject> victimRef = &victim.gameObject();
    Ref<GameObject> childRef = &child;
    Ref<Logger> componentRef = &victim;
    w.Step();  // starts both; the killer asks for the destruction in its Update
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    // Index of the first matching entry. An absent entry gives the journal's size, which is
    // greater than the index of any present one.
    auto at = [&](const std::string& e) { return std::find(journal.begin(), journal.end(), e) - journal.begin(); };
    // Asked for in Update; LateUpdate of the victim no longer runs; then it goes away.
    EXPECT_LT(at("killer.Update"), at("victim.OnDisable"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "victim.LateUpdate"), 0);
    EXPECT_LT(at("victim.OnDisable"), at("victim.OnDestroy"));
    EXPECT_EQ(w.scene.Find("victim"), nullptr);
    // Only the killer is left.
    EXPECT_EQ(w.scene.ObjectCount(), 1u);
}

TEST_F(FrameLoop, DelayedDestroyWaitsForGameTime) {
    TestWorld w;
    auto& o = w.scene.CreateObject("temporary");
    Ref<GameObject> ref = &o;
    w.scene.Destroy(&o, 0.5f);
    // 0.5 s is 30 frames of 1/60 s: after 29 the time is 0.483 s and the object still stands, and
    // the 30th frame takes it.
    w.Step(29);
    EXPECT_TRUE(ref);
    w.Step(1);
    EXPECT_FALSE(ref);
}

TEST_F(FrameLoop, DeactivationCallsOnDisableAndReactivationOnEnableWithoutASecondAwake) {
    TestWorld w;
    auto& parent = w.scene.CreateObject("parent");
    // Made outside a build scope, so Awake and OnEnable run inside AddComponent, before the id is
    // set. Their entries are cleared below.
    auto& c = w.scene.CreateObject("c", &parent.transform()).AddComponent<Logger>();
    c.id = "c";
    journal.clear();
    parent.SetActive(false);
    // Deactivating the parent changes only the effective state of the child; its own flag stays
    // on, which is why reactivating the parent is enough to wake it.
    EXPECT_FALSE(c.gameObject().activeInHierarchy());
    EXPECT_TRUE(c.gameObject().activeSelf());
    w.Step();
    parent.SetActive(true);
    w.Step();
    // The step taken while inactive adds nothing, not even Start. Start waits for the first frame
    // in which the object is active, so it comes after OnEnable.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(FrameLoop, ATemplateWakesOnlyOnceItsWholeTreeIsBuilt) {
    TestWorld w;
    // Stays -1 unless Awake writes to it, so a hook that never ran can't be mistaken for one that
    // saw no children.
    int seenChildren = -1;
    struct Counter : Component {
        int* seen = nullptr;
        void Awake() override { *seen = transform().childCount(); }
    };
    Template t{"Rock",
               [&](GameObject& root) {
                   // The pointer is set only after AddComponent returns. Awake writes through it,
                   // so running it inside AddComponent would dereference null, and running it
                   // before the two children exist would count 0.
                   root.AddComponent<Counter>().seen = &seenChildren;
                   w.scene.CreateObject("a", &root.transform());
                   w.scene.CreateObject("b", &root.transform());
               },
               {}};
    auto& parent = w.scene.CreateObject("field");
    parent.transform().SetPosition({10, 0, 0});
    // The position is given in world space although a parent is passed: x is 1 in the world and 1
    // - 10 = -9 relative to the parent.
    GameObject& copy = w.scene.Instantiate(t, &parent.transform(), {1, 2, 0}, 90);
    EXPECT_EQ(seenChildren, 2);
    EXPECT_EQ(copy.name(), "Rock(Clone)");
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_NEAR(copy.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(copy.transform().localPosition().x, -9, 1e-5);
    EXPECT_NEAR(copy.transform().rotation(), 90, 1e-5);
    ASSERT_NE(copy.sourceTemplate(), nullptr);
    EXPECT_EQ(copy.sourceTemplate()->name, "Rock");
}

TEST_F(FrameLoop, ATemplateBuiltInactiveWakesWhenFirstActivated) {
    TestWorld w;
    Template t{"Window",
               [](GameObject& root) {
                   root.AddComponent<Logger>().id = "window";
                   // Still inside the builder, before Awake is due, so the end of the build wakes
                   // nothing and Awake is owed until the first activation.
                   root.SetActive(false);
               },
               {}};
    GameObject& o = w.scene.Instantiate(t);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"window.Awake", "window.OnEnable"}));
}

TEST_F(FrameLoop, FindsByNameTagAndType) {
    TestWorld w;
    auto& a = w.scene.CreateObject("Ice");
    a.SetTag("Ice");
    // Has the same tag as the first object but is inactive, so lookups by name and tag pass over
    // it. Only the type search with true counts it.
    auto& hidden = w.scene.CreateObject("Hidden");
    hidden.SetTag("Ice");
    hidden.AddComponent<Logger>();
    hidden.SetActive(false);
    w.scene.CreateObject("Child", &a.transform()).AddComponent<Logger>();
    EXPECT_EQ(w.scene.Find("Ice"), &a);
    EXPECT_EQ(w.scene.Find("Hidden"), nullptr);
    EXPECT_EQ(w.scene.FindWithTag("Ice"), &a);
    EXPECT_EQ(w.scene.FindGameObjectsWithTag("Ice").size(), 1u);
    EXPECT_EQ(w.scene.FindObjectsOfType<Logger>().size(), 1u);
    EXPECT_EQ(w.scene.FindObjectsOfType<Logger>(true).size(), 2u);
    EXPECT_NE(a.GetComponentInChildren<Logger>(), nullptr);
    EXPECT_EQ(a.transform().Find("Child")->gameObject().name(), "Child");
}

TEST_F(FrameLoop, AReloadRebuildsTheSceneAndKeepsSurvivors) {
    int builds = 0;
    // The builder runs once for the first load and again on each reload, so one reload makes two
    // builds.
    TestWorld w([&](Scene& s) {
        ++builds;
        s.CreateObject("Menu").AddComponent<Logger>().id = "menu";
    });
    auto& music = w.scene.CreateObject("Soundtrack");
    music.AddComponent<Logger>().id = "music";
    w.scene.DontDestroyOnLoad(music);
    // Tied to the first Menu object, not to its name: after the reload this reads empty while Find
    // returns the newly built one.
    Ref<GameObject> menu = w.scene.Find("Menu");
    Ref<GameObject> musicRef = &music;
    w.Step();
    journal.clear();
    // Only a request; the rebuild takes place during the Step that follows. The journal was
    // cleared just before, so it holds that frame alone.
    w.scene.RequestReload();
    w.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(menu);
    EXPECT_TRUE(musicRef);
    EXPECT_NE(w.scene.Find("Menu"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "menu.OnDestroy"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "music.OnDestroy"), journal.end());
    EXPECT_EQ(w.scene.loadCount(), 2);
}

}  // namespace
