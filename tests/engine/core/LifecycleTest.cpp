/*
 * Checks when the world calls a component's lifecycle methods. Recorder appends its Id and a call
 * name to the shared g_Calls log, and the tests compare that log in order. Adding, activating,
 * enabling and destroying show in the log at once, while Step brings Start, the fixed, normal and
 * late updates, and the final OnDestroy. Tests clear the log between phases so that a comparison
 * covers one stretch only. The rest covers fixed steps under time scaling, shutdown order and
 * component look-ups.
 */
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

using namespace engine;
using testing_support::WorldTest;

namespace {

std::vector<std::string> g_Calls;

struct Recorder : Component {
    // Read at each call, so an Id assigned after AddComponent returns comes too late for an Awake
    // that ran inside it; those entries still say "r".
    std::string Id = "r";
    void Awake() override { g_Calls.push_back(Id + ".Awake"); }
    void OnEnable() override { g_Calls.push_back(Id + ".OnEnable"); }
    void Start() override { g_Calls.push_back(Id + ".Start"); }
    void FixedUpdate() override { g_Calls.push_back(Id + ".Fixed"); }
    void Update() override { g_Calls.push_back(Id + ".Update"); }
    void LateUpdate() override { g_Calls.push_back(Id + ".Late"); }
    void OnDisable() override { g_Calls.push_back(Id + ".OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(Id + ".OnDestroy"); }
    void OnApplicationFocus(bool f) override { g_Calls.push_back(Id + (f ? ".Focus" : ".FocusLost")); }
    void OnApplicationPause(bool p) override { g_Calls.push_back(Id + (p ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_Calls.push_back(Id + ".Quit"); }
};

// Adds a second recorder from its first Update.
struct Spawner : Recorder {
    bool Spawned = false;
    void Update() override {
        Recorder::Update();
        // Limits the spawner to one child; without the flag every frame would add another
        // recorder.
        if (Spawned) return;
        Spawned = true;
        GetObject().AddComponent<Recorder>().Id = "child";
    }
};

class LifecycleTest : public WorldTest {
protected:
    // The log is a global that outlives each test's fixture, so entries from an earlier test must
    // be dropped here.
    void SetUp() override { g_Calls.clear(); }
};

}  // namespace

TEST_F(LifecycleTest, FullOrderOfOneComponent) {
    Object& o = World.CreateObject("o");
    o.AddComponent<Recorder>();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));  // synchronous
    g_Calls.clear();
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Start", "r.Fixed", "r.Update", "r.Late"}));
    g_Calls.clear();
    World.Destroy(&o);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.OnDisable"}));
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringFrameStartsInTheNextOne) {
    Object& o = World.CreateObject("o");
    o.AddComponent<Spawner>().Id = "s";
    // The child is added during this step's Update, and its Awake and OnEnable entries are cleared
    // below. In the next step its Start comes before the fixed updates, and each phase then runs
    // for both components before the next phase begins.
    Step();
    g_Calls.clear();
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"child.Start", "s.Fixed", "child.Fixed", "s.Update", "child.Update",
                                                 "s.Late", "child.Late"}));
}

TEST_F(LifecycleTest, AwakeWaitsForActivationAndStartForEnable) {
    Object& o = World.CreateObject("o");
    o.SetActive(false);
    Recorder& r = o.AddComponent<Recorder>();
    EXPECT_TRUE(g_Calls.empty());
    Step();
    EXPECT_TRUE(g_Calls.empty());
    // Disabled while the object is still inactive, so activation brings Awake alone; OnEnable and
    // Start stay pending until the component is enabled.
    r.SetEnabled(false);
    o.SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake"}));
    Step();
    EXPECT_EQ(g_Calls.size(), 1u);  // disabled: no Start, no updates
    r.SetEnabled(true);
    Step();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Fixed", "r.Update", "r.Late"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenAndBuildHoldsAwakeBack) {
    Object& parent = World.CreateObject("p");
    // Between BeginBuild and EndBuild Awake is held back, which leaves time to set the Id. That is
    // why the log says "c.Awake" and not "r.Awake".
    World.BeginBuild();
    Object& child = World.CreateObject("c", &parent.GetTransform());
    child.AddComponent<Recorder>().Id = "c";
    EXPECT_TRUE(g_Calls.empty());
    World.EndBuild();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    g_Calls.clear();
    // Only the parent's own flag changes: the child keeps ActiveSelf but is no longer active in
    // the hierarchy. Switching back on repeats OnEnable but not Awake.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct FixedCounter : Component {
        int Steps = 0;
        void FixedUpdate() override { ++Steps; }
    };
    auto& f = World.CreateObject("f").AddComponent<FixedCounter>();
    Step(1, 0.04f);  // two fixed steps of 0.02 in one long frame
    EXPECT_EQ(f.Steps, 2);
    World.GetTime().TimeScale = 0.0f;
    Step(10, 0.04f);
    EXPECT_EQ(f.Steps, 2);
    // Two frames of 0.02 s at half speed add up to 0.02 scaled seconds, which is exactly one more
    // fixed step.
    World.GetTime().TimeScale = 0.5f;
    Step(2, 0.02f);
    EXPECT_EQ(f.Steps, 3);
    // A huge first frame is clamped, so it cannot run away.
    World.GetTime().TimeScale = 1.0f;
    // Unclamped, 10 s would mean 500 fixed steps of 0.02. The bound allows 18, or 0.36 s worth.
    Step(1, 10.0f);
    EXPECT_LE(f.Steps, 3 + 18);
}

// Destroying the first, a middle and the last of many objects, in one frame and then alone: the survivors go on
// ticking once each, in creation order, and one that only has a late update still gets it, also after it
// was switched off and on.
TEST_F(LifecycleTest, SurvivorsOfDestroysTickInCreationOrder) {
    struct LateOnly : Component {
        int Lates = 0;
        void LateUpdate() override { ++Lates; }
    };
    std::vector<Object*> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(&World.CreateObject("o" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>().Id = std::to_string(i);
    }
    // Shares object 5 with a Recorder but overrides LateUpdate alone, so it must keep its place in
    // the late phase without having any other update.
    LateOnly& late = objects[5]->AddComponent<LateOnly>();
    Step();
    World.Destroy(objects[0]);
    World.Destroy(objects[3]);
    World.Destroy(objects[7]);
    Step();
    World.Destroy(objects[6]);
    Step();
    // Switched off and on between steps, so no late update is missed. The log is cleared
    // afterwards to drop the resulting OnDisable and OnEnable entries.
    objects[5]->SetActive(false);
    objects[5]->SetActive(true);
    g_Calls.clear();
    Step();
    std::vector<std::string> updates;
    for (const std::string& call : g_Calls)
        if (call.ends_with(".Update")) updates.push_back(call);
    EXPECT_EQ(updates, (std::vector<std::string>{"1.Update", "2.Update", "4.Update", "5.Update"}));
    // One for each of the four Step calls above.
    EXPECT_EQ(late.Lates, 4);
    EXPECT_EQ(World.ObjectCount(), 4u);
}

TEST_F(LifecycleTest, ShutdownSendsFocusLostPauseQuitInOrder) {
    World.CreateObject("o").AddComponent<Recorder>();
    Step();
    g_Calls.clear();
    std::vector<std::string> systems;
    // The connections are kept in named locals because a Connection disconnects when it is
    // destroyed; a discarded result would never hear the event.
    Connection a = World.OnFocusChanged.Connect([&](bool f) { systems.push_back(f ? "focus" : "focus-lost"); });
    Connection b = World.OnPauseChanged.Connect([&](bool) { systems.push_back("pause"); });
    Connection c = World.OnQuitting.Connect([&] { systems.push_back("quit"); });
    Connection d = World.OnShutdown.Connect([&] { systems.push_back("shutdown"); });
    World.Shutdown();
    // The second call must add nothing, so each entry below appears once.
    World.Shutdown();
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.FocusLost", "r.Pause", "r.Quit"}));
    EXPECT_EQ(systems, (std::vector<std::string>{"focus-lost", "pause", "quit", "shutdown"}));
}

TEST_F(LifecycleTest, LookUpsByTypeBaseAndInterfaceInOrder) {
    struct IThing {
        virtual ~IThing() = default;
    };
    // IThing is not a Component, so the look-up has to match a side base of A as well as the
    // component type itself.
    struct A : Component, IThing {};
    struct B : Component {};
    Object& root = World.CreateObject("root");
    Object& kid = World.CreateObject("kid", &root.GetTransform());
    Object& hidden = World.CreateObject("hidden", &root.GetTransform());
    A& first = root.AddComponent<A>();
    root.AddComponent<B>();
    A& second = root.AddComponent<A>();
    A& inKid = kid.AddComponent<A>();
    A& inHidden = hidden.AddComponent<A>();
    hidden.SetActive(false);

    EXPECT_EQ(root.GetComponent<IThing>(), &first);
    EXPECT_EQ(root.GetComponents<A>(), (std::vector<A*>{&first, &second}));
    // Inactive objects are left out unless true is passed, as in the next check, which adds the
    // component on "hidden".
    EXPECT_EQ(root.GetComponentsInChildren<A>(), (std::vector<A*>{&first, &second, &inKid}));
    EXPECT_EQ(root.GetComponentsInChildren<A>(true), (std::vector<A*>{&first, &second, &inKid, &inHidden}));
    // The kid has no B of its own, so the search climbs to the root.
    EXPECT_EQ(kid.GetComponentInParent<B>(), root.GetComponent<B>());
    EXPECT_EQ(World.FindObject("kid"), &kid);
    EXPECT_EQ(World.FindObject("hidden"), nullptr);
    // Counts first, second and inKid; the A on the inactive object is left out, just as FindObject
    // does not find "hidden".
    EXPECT_EQ(World.FindObjectsOfType<A>().size(), 3u);
}
