/*
 * Runs small coroutines on a component and checks in which step each part of them executes. Host's
 * routines add marks to Log around their waits, StartRoutine runs them up to the first wait, and
 * Step then advances the world in frames of 0.02 seconds. The tests compare the marks in order, so
 * they show both what ran and when.
 */
#include "engine/core/Routine.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::WorldTest;

namespace {

struct Host : Component {
    std::vector<std::string> Log;

    Routine Scaled(float seconds) {
        co_await WaitSeconds(seconds);
        Log.push_back("scaled");
    }
    Routine Real(float seconds) {
        co_await WaitRealSeconds(seconds);
        Log.push_back("real");
    }
    Routine Frames() {
        Log.push_back("f0");
        co_await NextFrame();
        Log.push_back("f1");
        // A wait of zero seconds still gives up the frame, which is why f2 needs a second Step.
        co_await WaitSeconds(0.0f);
        Log.push_back("f2");
    }
    Routine Child() {
        Log.push_back("child-begin");
        co_await NextFrame();
        Log.push_back("child-end");
    }
    Routine Parent() {
        co_await Child();
        Log.push_back("parent-after");
        co_await EndOfFrame();
        Log.push_back("parent-eof");
    }
    // flag is kept as a pointer and read on later frames, so the variable must live as long as the
    // routine waits.
    Routine Until(bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        Log.push_back("until");
    }
};

using RoutineTest = WorldTest;

}  // namespace

TEST_F(RoutineTest, StartsAtOnceAndResumesFrameByFrame) {
    Host& h = World.CreateObject("h").AddComponent<Host>();
    h.StartRoutine(h.Frames());
    EXPECT_EQ(h.Log, (std::vector<std::string>{"f0"}));
    Step();
    EXPECT_EQ(h.Log, (std::vector<std::string>{"f0", "f1"}));
    Step();
    EXPECT_EQ(h.Log, (std::vector<std::string>{"f0", "f1", "f2"}));
}

TEST_F(RoutineTest, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    Host& h = World.CreateObject("h").AddComponent<Host>();
    World.GetTime().TimeScale = 0.0f;
    h.StartRoutine(h.Scaled(0.05f));
    h.StartRoutine(h.Real(0.05f));
    // Five frames are 0.1 s of real time, past the 0.05 s wait, while scaled time stands still.
    Step(5);
    EXPECT_EQ(h.Log, (std::vector<std::string>{"real"}));
    World.GetTime().TimeScale = 1.0f;
    Step(3);
    EXPECT_EQ(h.Log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, PausedWhileInactiveAndGoneWithTheOwner) {
    Host& h = World.CreateObject("h").AddComponent<Host>();
    h.StartRoutine(h.Scaled(0.03f));
    h.GetObject().SetActive(false);
    // 0.2 s pass here, yet the 0.03 s wait doesn't run out; after reactivation two steps, 0.04 s,
    // finish it.
    Step(10);
    EXPECT_TRUE(h.Log.empty());
    h.GetObject().SetActive(true);
    Step(2);
    EXPECT_EQ(h.Log, (std::vector<std::string>{"scaled"}));

    bool flag = false;
    h.StartRoutine(h.Until(&flag));
    EXPECT_EQ(World.Routines().Count(), 1u);
    // flag stays false, so the routine can't have ended by itself: the count drops because its
    // owner is gone.
    World.Destroy(&h.GetObject());
    Step();
    EXPECT_EQ(World.Routines().Count(), 0u);
}

TEST_F(RoutineTest, NestedRoutineAndEndOfFrame) {
    Host& h = World.CreateObject("h").AddComponent<Host>();
    h.StartRoutine(h.Parent());
    EXPECT_EQ(h.Log, (std::vector<std::string>{"child-begin"}));
    Step();
    EXPECT_EQ(h.Log, (std::vector<std::string>{"child-begin", "child-end", "parent-after", "parent-eof"}));
}

TEST_F(RoutineTest, StopAndRepeat) {
    Host& h = World.CreateObject("h").AddComponent<Host>();
    bool flag = false;
    RoutineHandle until = h.StartRoutine(h.Until(&flag));
    h.StopRoutine(until);
    // Set after the stop, so a routine still waiting would write its mark during the next steps.
    flag = true;
    Step(2);
    EXPECT_TRUE(h.Log.empty());

    int calls = 0;
    RoutineHandle repeat = h.InvokeRepeating([&] { ++calls; }, 0.0f, 0.1f);
    Step(13);  // 0.26 s: calls at about 0.02, 0.12 and 0.22
    EXPECT_EQ(calls, 3);
    h.StopRoutine(repeat);
    Step(20);
    EXPECT_EQ(calls, 3);
}
