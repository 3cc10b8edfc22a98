// Routines: where they resume, how they stop, and what they may wait for.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Task.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A set of routines that log each point they pass, several with the frame number, so a test can
// tell both the order and the frame in which a wait ended.
struct Host : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine Steps() {
        log.push_back("first");
        co_await NextFrame();
        log.push_back("second");
    }
    Routine WaitTrue() {
        log.push_back("before");
        co_await Until([] { return true; });
        log.push_back("after");
    }
    Routine WaitFlag() {
        co_await Until([this] { return flag; });
        log.push_back("flag@" + std::to_string(Time::frameCount()));
    }
    Routine WaitSecond() {
        co_await Seconds(1);
        log.push_back("second@" + std::to_string(Time::frameCount()));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine Inner() {
        log.push_back("inner start");
        co_await NextFrame();
        co_await NextFrame();
        log.push_back("inner end@" + std::to_string(Time::frameCount()));
    }
    // Ends without ever suspending, so that awaiting it can be shown to cost no frame.
    Routine InnerAtOnce() {
        log.push_back("inner at once");
        co_return;
    }
    Routine Outer() {
        co_await Inner();
        log.push_back("outer resumed@" + std::to_string(Time::frameCount()));
        co_await InnerAtOnce();
        log.push_back("outer went on@" + std::to_string(Time::frameCount()));
    }
    // Deactivates its own object while it is running. The body carries on to the next co_await,
    // and the wait there has to notice the stop even though its condition is already true.
    Routine HideSelf() {
        log.push_back("hiding");
        gameObject().SetActive(false);
        co_await Until([] { return true; });  // would not wait, but the routine was stopped
        log.push_back("ran on after being stopped");
    }
    Routine AwaitTask(Task<int> t) {
        int v = co_await t;
        log.push_back("task " + std::to_string(v) + "@" + std::to_string(Time::frameCount()));
    }
};

struct RoutineFixture : ::testing::Test {
    TestWorld w;
    Host* host = nullptr;
    // Created outside a build scope, so the host is awake and active at once and can start
    // routines before any frame has run.
    void SetUp() override { host = &w.scene.CreateObject("host").AddComponent<Host>(); }
};

TEST_F(RoutineFixture, FirstStepRunsInsideStartRoutine) {
    host->StartRoutine(host->Steps());
    EXPECT_EQ(host->log, (std::vector<std::string>{"first"}));
    w.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(RoutineFixture, UntilWithATrueConditionDoesNotWait) {
    auto h = host->StartRoutine(host->WaitTrue());
    EXPECT_EQ(host->log, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, AConditionLeavesNoCopyOfItsStateBehind) {
    struct Keeper : Component {
        Routine Wait(std::shared_ptr<int> shared, bool* flag) {
            // The conditions capture plain pointers, so the routine's parameter is the only thing
            // in it that counts as an owner.
            int* value = shared.get();
            co_await Until([value] { return *value > 0; });  // true at once
            co_await Until([flag] { return *flag; });        // waits a frame
        }
    };
    auto shared = std::make_shared<int>(1);
    bool flag = false;
    auto& k = w.scene.CreateObject("keeper").AddComponent<Keeper>();
    k.StartRoutine(k.Wait(shared, &flag));
    w.Step();
    // One owner is the test, the other the suspended routine. When the flag lets the routine
    // finish, its parameter goes with it and the count falls to 1.
    EXPECT_EQ(shared.use_count(), 2);  // the routine's own parameter
    flag = true;
    w.Step();
    EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(RoutineFixture, UntilIsTestedOncePerFrame) {
    host->StartRoutine(host->WaitFlag());
    w.Step(3);
    host->flag = true;
    EXPECT_TRUE(host->log.empty());
    w.Step();
    // The flag is raised after frame 3, and nothing looks at it until the test in frame 4.
    EXPECT_EQ(host->log, (std::vector<std::string>{"flag@4"}));
}

TEST_F(RoutineFixture, SecondsCountGameTime) {
    w.Step(5);
    host->StartRoutine(host->WaitSecond());
    w.Step(59);
    EXPECT_TRUE(host->log.empty());
    w.Step();
    // Started after frame 5, so one second of 60 frames ends in frame 65; after 59 of them the log
    // is still empty.
    EXPECT_EQ(host->log, (std::vector<std::string>{"second@65"}));
}

TEST_F(RoutineFixture, StoppingByHandleEndsItAndTheHandleStaysSafe) {
    auto h = host->StartRoutine(host->Forever());
    w.Step(2);
    EXPECT_TRUE(h.IsRunning());
    // Copies refer to the same routine, so stopping it through one handle shows in the other.
    auto copy = h;
    host->StopRoutine(h);
    EXPECT_FALSE(copy.IsRunning());
    w.Step(2);
    EXPECT_EQ(host->log.size(), 2u);
    host->StopRoutine(copy);  // stopping an ended routine does nothing
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, DeactivatingTheOwnerStopsItsRoutinesForGood) {
    auto h = host->StartRoutine(host->Forever());
    w.Step();
    host->gameObject().SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    host->gameObject().SetActive(true);
    w.Step(3);
    EXPECT_EQ(host->log, (std::vector<std::string>{"tick"}));
    // An inactive object starts no routine.
    host->gameObject().SetActive(false);
    // Quiet is switched on just for the refused start and off again, so the setting doesn't carry
    // over into later tests.
    Console::SetQuiet(true);
    EXPECT_FALSE(host->StartRoutine(host->Forever()).IsRunning());
    Console::SetQuiet(false);
}

TEST_F(RoutineFixture, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    host->StartRoutine(host->HideSelf());
    // No Step is needed: deactivation and stop both happen inside StartRoutine.
    EXPECT_EQ(host->log, (std::vector<std::string>{"hiding"}));
}

TEST_F(RoutineFixture, DestroyingTheOwnerStopsItsRoutinesAndHandlesReadEmpty) {
    auto h = host->StartRoutine(host->Forever());
    // The object itself lives until the end of the frame, but its routine must not tick in that
    // frame. The handle is read after the owner is gone and simply reports that nothing is
    // running.
    w.scene.Destroy(&host->gameObject());
    w.Step();  // the destroyed owner's routine does not resume in its last frame
    EXPECT_FALSE(h.IsRunning());
    w.Step();
    EXPECT_EQ(w.scene.Find("host"), nullptr);
}

TEST_F(RoutineFixture, AwaitingARoutineWaitsForItsEnd) {
    w.Step();  // frame 1
    host->StartRoutine(host->Outer());
    w.Step(2);
    // Inner starts within StartRoutine in frame 1 and its two waits end in frames 2 and 3. Outer
    // resumes in the very frame in which Inner ends, and awaiting a routine that finishes at once
    // keeps it in that frame.
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner start", "inner end@3", "outer resumed@3", "inner at once",
                                                   "outer went on@3"}));
}

TEST_F(RoutineFixture, AwaitingAHandleWaitsForThatRoutine) {
    struct Waiter : Component {
        RoutineHandle other;
        int doneAt = 0;
        Routine Wait() {
            co_await other;
            doneAt = static_cast<int>(Time::frameCount());
        }
    };
    auto& waiter = w.scene.CreateObject("waiter").AddComponent<Waiter>();
    // The handle has to be stored before Wait starts, because Wait reads it in its first step.
    // Both routines start at frame 0, and the waiter resumes in frame 60, the same frame in which
    // the second is up.
    waiter.other = host->StartRoutine(host->WaitSecond());
    waiter.StartRoutine(waiter.Wait());
    w.Step(60);
    EXPECT_EQ(waiter.doneAt, 60);
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterDrawingInTheSameFrame) {
    struct Drawer : EngineModule {
        std::vector<std::string>* log;
        void Draw(Scene&) override { log->push_back("draw"); }
    } drawer;
    drawer.log = &host->log;
    w.engine.AddModule(drawer);
    struct Ender : Component {
        std::vector<std::string>* log;
        // Starts a new routine on every Update, so the component must be disabled after one frame
        // to keep a single routine in the log.
        void Update() override { StartRoutine(AfterDraw()); }
        Routine AfterDraw() {
            co_await EndOfFrame();
            log->push_back("end of frame");
            co_await EndOfFrame();  // waits for the next frame's end
            log->push_back("next end");
        }
    };
    auto& ender = w.scene.CreateObject("ender").AddComponent<Ender>();
    ender.log = &host->log;
    w.Step();
    // Disabling the component ends its Updates but not its running routine, which still logs "next
    // end" below. Deactivating the whole object would have stopped the routine too.
    ender.SetEnabled(false);
    EXPECT_EQ(host->log, (std::vector<std::string>{"draw", "end of frame"}));
    w.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"draw", "end of frame", "draw", "next end"}));
}

TEST_F(RoutineFixture, AwaitingABackgroundTaskResumesOnTheMainThreadWithItsResult) {
    WorkerPool pool(2);
    std::atomic<bool> release{false};
    // Spins until released, so the task is certain to be unfinished during the three frames below,
    // however fast the worker is.
    auto task = pool.Run([&] {
        while (!release) std::this_thread::yield();
        return 42;
    });
    host->StartRoutine(host->AwaitTask(task));
    w.Step(3);
    EXPECT_TRUE(host->log.empty());
    // Must come before Drain, as the task can't end until the flag is set. With the task finished,
    // the next Step, frame 4, delivers the result.
    release = true;
    pool.Drain();
    w.Step();
    EXPECT_EQ(host->log, (std::vector<std::string>{"task 42@4"}));
    // A task already done does not wait.
    host->StartRoutine(host->AwaitTask(Task<int>::Done(7)));
    // Logged with no Step in between, so the frame number is still 4.
    EXPECT_EQ(host->log.back(), "task 7@4");
}

}  // namespace
