#include "engine/core/Handle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

struct Marker : Component {};

// Counts into outside storage, so the test can read after the component is freed.
struct Victim : Component {
    int* Updates = nullptr;
    int* Destroyed = nullptr;
    void Update() override { ++*Updates; }
    void OnDestroy() override { ++*Destroyed; }
};

struct Destroyer : Component {
    Handle<Victim> Target;
    bool TargetWasNoneAfter = false;
    void Update() override {
        if (Victim* v = Target.Get()) {
            Destroy(v);
            TargetWasNoneAfter = Target.IsNone();
        }
    }
};

}  // namespace

using HandleTest = WorldTest;

TEST_F(HandleTest, ObjectAndComponentHandlesReadNoneAfterDestroy) {
    Object& o = World.CreateObject("a");
    Marker& m = o.AddComponent<Marker>();
    Handle<Object> ho(&o);
    Handle<Marker> hm(&m);
    Handle<Component> hc = hm;
    EXPECT_EQ(ho.Get(), &o);
    EXPECT_EQ(hc.Get(), &m);

    World.Destroy(&o);
    EXPECT_TRUE(ho.IsNone());
    EXPECT_TRUE(hm.IsNone());
    EXPECT_TRUE(hc.IsNone());
    World.Destroy(&o);  // idempotent
    Step();
    EXPECT_TRUE(ho.IsNone());

    // A new object may reuse the slot; the old handle must not see it.
    Object& again = World.CreateObject("b");
    EXPECT_TRUE(ho.IsNone());
    EXPECT_EQ(Handle<Object>(&again).Get(), &again);
}

TEST_F(HandleTest, ComponentDestroyedByAnotherInTheSameStepIsNoneAtOnceAndNeverUpdatesAgain) {
    int updates = 0, destroyed = 0;
    // The destroyer comes first in creation order, so it runs before its victim in the same frame.
    Destroyer& d = World.CreateObject("first").AddComponent<Destroyer>();
    Victim& v = World.CreateObject("second").AddComponent<Victim>();
    v.Updates = &updates;
    v.Destroyed = &destroyed;
    d.Target = &v;
    Step();
    EXPECT_TRUE(d.TargetWasNoneAfter);
    EXPECT_TRUE(d.Target.IsNone());
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(destroyed, 1);
    Step(3);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(HandleTest, DestroyedComponentIsGoneFromLookUpsAtOnce) {
    Object& o = World.CreateObject("a");
    Marker& first = o.AddComponent<Marker>();
    Marker& second = o.AddComponent<Marker>();
    World.Destroy(&first);
    EXPECT_EQ(o.GetComponent<Marker>(), &second);
    EXPECT_EQ(o.GetComponents<Marker>().size(), 1u);
    Step();
    EXPECT_EQ(o.GetComponent<Marker>(), &second);
}

TEST_F(HandleTest, TimedDestroyWaitsScaledSeconds) {
    Object& o = World.CreateObject("timed");
    Handle<Object> h(&o);
    World.Destroy(&o, 0.1f);
    Step(4);  // 0.08 s
    EXPECT_FALSE(h.IsNone());
    World.GetTime().TimeScale = 0.0f;
    Step(20);
    EXPECT_FALSE(h.IsNone());
    World.GetTime().TimeScale = 1.0f;
    Step(2);
    EXPECT_TRUE(h.IsNone());
}

// An object kept for reuse: whoever held it sees it gone, a timed destroy set for its last use no longer
// applies, and it goes on living, updating and taking new handles.
TEST_F(HandleTest, RenewedObjectReadsNoneToOldHandlesAndLivesOn) {
    int updates = 0, destroyed = 0;
    Object& o = World.CreateObject("kept");
    Object& child = World.CreateObject("part", &o.GetTransform());
    Victim& v = child.AddComponent<Victim>();
    v.Updates = &updates;
    v.Destroyed = &destroyed;
    const Handle<Object> oldObject(&o), oldChild(&child);
    const Handle<Victim> oldVictim(&v);
    World.Destroy(&o, 0.05f);

    o.RenewHandles();
    EXPECT_TRUE(oldObject.IsNone());
    EXPECT_TRUE(oldChild.IsNone());
    EXPECT_TRUE(oldVictim.IsNone());
    EXPECT_FALSE(o.IsDestroyed());
    const Handle<Victim> renewed(&v);
    EXPECT_EQ(renewed.Get(), &v);
    EXPECT_FALSE(renewed == oldVictim);
    EXPECT_EQ(child.GetComponent<Victim>(), &v);

    Step(10);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(renewed.Get(), &v);
}
