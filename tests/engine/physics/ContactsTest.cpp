/*
 * Arranges colliders that overlap, fall or sweep through each other, steps the physics and
 * compares the enter, stay and exit counts that ContactLog components gather. Callbacks arrive
 * during a step, so a change made between steps shows up only after the next one. The cases fix
 * which pairs report at all, that a contact outlives a rebuilt shape or body, what each side is
 * told about the other, and that objects destroyed in the middle of a callback are not reported
 * further.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

// Static stands for a collider with no RigidBody at all; the other two have one and differ in
// IsKinematic.
enum class Kind { Static, Kinematic, Dynamic };

struct Side {
    Kind Body;
    bool Trigger;
};

const char* Name(Kind k) { return k == Kind::Static ? "static" : k == Kind::Kinematic ? "kinematic" : "dynamic"; }

std::string Describe(const Side& s) { return std::string(Name(s.Body)) + (s.Trigger ? " trigger" : " solid"); }

}  // namespace

class ContactsTest : public PhysicsTest {
protected:
    // Gravity is off for sides with a body, so a pair stays where it was placed until contacts or
    // the test move it.
    Object& Make(const Side& side, const Vector3& position) {
        return Spawn("side", position, [&](Object& o) {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.Radius = 0.5f;
            sphere.IsTrigger = side.Trigger;
            if (side.Body != Kind::Static) {
                auto& body = o.AddComponent<RigidBody>();
                body.UseGravity = false;
                body.IsKinematic = side.Body == Kind::Kinematic;
            }
            o.AddComponent<ContactLog>();
        });
    }
};

TEST_F(ContactsTest, PairKindsDecideWhichEventsFire) {
    const std::vector<Side> sides = {{Kind::Static, false},    {Kind::Static, true},  {Kind::Kinematic, false},
                                     {Kind::Kinematic, true}, {Kind::Dynamic, false}, {Kind::Dynamic, true}};
    struct Case {
        Side A, B;
        Object* ObjectA;
        Object* ObjectB;
    };
    std::vector<Case> cases;
    float x = 0.0f;
    // All 36 ordered pairs share one world. Centres 0.8 apart with radii of 0.5 overlap by 0.2,
    // and pairs stand 10 apart so that they cannot touch their neighbours.
    for (const Side& a : sides) {
        for (const Side& b : sides) {
            Case c{a, b, &Make(a, {x, 0, 0}), &Make(b, {x + 0.8f, 0, 0})};
            cases.push_back(c);
            x += 10.0f;
        }
    }
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.A) + " vs " + Describe(c.B));
        // A trigger pair needs a body on at least one side, and a kinematic one is enough. A solid
        // pair needs a dynamic side: kinematic against static, or against kinematic, reports
        // nothing.
        const bool trigger = (c.A.Trigger || c.B.Trigger) && (c.A.Body != Kind::Static || c.B.Body != Kind::Static);
        const bool collision = !c.A.Trigger && !c.B.Trigger && (c.A.Body == Kind::Dynamic || c.B.Body == Kind::Dynamic);
        for (Object* o : {c.ObjectA, c.ObjectB}) {
            const ContactLog& log = *o->GetComponent<ContactLog>();
            EXPECT_EQ(log.TriggerEnter, trigger ? 1 : 0);
            EXPECT_EQ(log.CollisionEnter, collision ? 1 : 0);
        }
        // Five units is well past the contact distance of 1. It is measured from where A is now,
        // because a solid contact may have pushed A during the step.
        c.ObjectB->GetTransform().SetPosition(c.ObjectA->GetTransform().Position() + Vector3(0, 5, 0));
    }
    Step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.A) + " vs " + Describe(c.B));
        const bool any = (c.A.Trigger || c.B.Trigger) ? (c.A.Body != Kind::Static || c.B.Body != Kind::Static)
                                                      : (c.A.Body == Kind::Dynamic || c.B.Body == Kind::Dynamic);
        for (Object* o : {c.ObjectA, c.ObjectB}) {
            const ContactLog& log = *o->GetComponent<ContactLog>();
            // One exit for every pair that entered; the enter count staying at 1 shows that the
            // move caused no second contact.
            EXPECT_EQ(log.Exits(), any ? 1 : 0);
            EXPECT_EQ(log.Enters(), any ? 1 : 0);
        }
    }
}

TEST_F(ContactsTest, KinematicTriggerSweptThroughStaticTriggerReportsOnce) {
    Object& gate = StaticBox("gate", {0, 0, 0}, {1, 1, 1}, true);
    auto& gateLog = gate.AddComponent<ContactLog>();
    Object& chisel = Ball("front", {-3, 0, 0}, 0.25f, false, true, true);
    auto& chiselLog = chisel.AddComponent<ContactLog>();
    // Sixty moves of 0.1 carry the ball from x -3 to 3. It overlaps the gate while its centre is
    // within 0.5 + 0.25 = 0.75 of the middle, roughly 15 steps, so more than 5 stays are certain
    // to fit.
    for (int i = 0; i < 60; ++i) {
        chisel.GetTransform().Translate({0.1f, 0, 0}, Space::World);
        Step();
    }
    for (const ContactLog* log : {&gateLog, &chiselLog}) {
        EXPECT_EQ(log->TriggerEnter, 1);
        EXPECT_EQ(log->TriggerExit, 1);
        EXPECT_GT(log->TriggerStay, 5);
        EXPECT_EQ(log->CollisionEnter, 0);
    }
    EXPECT_EQ(chiselLog.LastOther.Get(), gate.GetComponent<Collider>());
}

TEST_F(ContactsTest, ConvexShapeReplacedEveryStepWhileOverlappingEntersOnce) {
    Object& obstacle = StaticBox("obstacle", {0, 0, 0}, {2, 2, 2});
    auto& obstacleLog = obstacle.AddComponent<ContactLog>();
    // At x 0.9 the shape reaches inside the obstacle, whose face is at x 1, so the two overlap
    // from the first step on.
    Object& shaving = Spawn("shaving", {0.9f, 0, 0}, [](Object& o) {
        auto& body = o.AddComponent<RigidBody>();
        body.IsKinematic = true;
        auto& mesh = o.AddComponent<MeshCollider>();
        mesh.Convex = true;
        mesh.IsTrigger = true;
    });
    auto& mesh = *shaving.GetComponent<MeshCollider>();
    auto& log = shaving.AddComponent<ContactLog>();

    std::vector<Vector3> points;
    for (int frame = 0; frame < 30; ++frame) {
        // A curl that grows by a point each frame, as a held shaving does.
        points.clear();
        for (int i = 0; i < 20 + frame; ++i) {
            const float a = 0.4f * static_cast<float>(i);
            const float r = 0.2f + 0.01f * static_cast<float>(i);
            points.push_back({r * std::cos(a), r * std::sin(a), 0.02f * static_cast<float>(i % 5)});
        }
        // The hull is replaced 30 times, growing from 20 to 49 points. The contact belongs to the
        // collider and not to its current shape, so the swap must not read as an exit and a new
        // enter.
        mesh.SetMesh(points);
        Step();
    }
    EXPECT_EQ(log.TriggerEnter, 1);
    EXPECT_EQ(log.TriggerExit, 0);
    EXPECT_EQ(obstacleLog.TriggerEnter, 1);

    // Off and on again is a real re-entry.
    mesh.SetEnabled(false);
    mesh.SetEnabled(true);
    Step();
    EXPECT_EQ(log.TriggerEnter, 2);
    EXPECT_EQ(log.TriggerExit, 0);
    EXPECT_EQ(obstacleLog.TriggerEnter, 2);
}

TEST_F(ContactsTest, RecreatingTheSimulationObjectKeepsTheContact) {
    StaticBox("zone", {0, 0, 0}, {2, 2, 2}, true);
    Object& held = Ball("held", {0.5f, 0, 0}, 0.3f, false, true);
    auto& log = held.AddComponent<ContactLog>();
    Step(2);
    ASSERT_EQ(log.TriggerEnter, 1);

    // The ball reaches only x 0.8 in a zone that ends at 1 and hardly moves in the few steps
    // below, so an extra enter could come only from rebuilding the body or shape.
    auto& body = *held.GetComponent<RigidBody>();
    body.SetKinematic(false);  // a throw: the body leaves and re-enters Bullet
    Step();
    held.SetLayer(9);  // so does a layer change
    Step();
    held.GetTransform().SetLocalScale(Vector3(1.2f));  // and a rescale rebuilds the shape
    Step();
    EXPECT_EQ(log.TriggerEnter, 1);
    EXPECT_EQ(log.TriggerExit, 0);
    EXPECT_GT(log.TriggerStay, 2);

    // Trigger to solid is another kind of pair: the trigger one ends without an exit.
    held.GetComponent<Collider>()->SetTrigger(false);
    Step();
    EXPECT_EQ(log.TriggerExit, 0);
}

TEST_F(ContactsTest, CollisionReportsOtherSideContactsAndImpactVelocity) {
    Object& floor = StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor.SetLayer(3);
    auto& floorLog = floor.AddComponent<ContactLog>();
    Object& ball = Ball("ball", {0, 2, 0}, 0.5f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    // The centre falls 1.5, from 2 to 0.5, and arrives at about sqrt(2 * 9.81 * 1.5) = 5.4, hence
    // the bound of 4 below. The cap of 100 steps ends the loop if no contact ever comes.
    for (int i = 0; i < 100 && ballLog.CollisionEnter == 0; ++i) Step();
    ASSERT_EQ(ballLog.CollisionEnter, 1);

    EXPECT_EQ(ballLog.LastOther.Get(), floor.GetComponent<Collider>());
    EXPECT_EQ(ballLog.LastSelf.Get(), ball.GetComponent<Collider>());
    // Other minus self, before the impact was resolved: the falling ball reads +y.
    EXPECT_GT(ballLog.RelativeVelocity.y, 4.0f);
    // The floor receives the same impact with the roles swapped, so velocity and normal change
    // sign.
    EXPECT_LT(floorLog.RelativeVelocity.y, -4.0f);
    ASSERT_GE(ballLog.ContactCount, 1u);
    EXPECT_NEAR(ballLog.FirstContact.Point.y, 0.0f, 0.05f);
    EXPECT_GT(ballLog.FirstContact.Normal.y, 0.9f);   // from the floor toward the ball
    EXPECT_LT(floorLog.FirstContact.Normal.y, -0.9f);

    // Listens to stay rather than enter, because the ball already touches the floor when the probe
    // is added and its enter has been delivered.
    struct LayerProbe : Component {
        int Layer = -1;
        Object* Other = nullptr;
        void OnCollisionStay(const Collision& c) override {
            Layer = c.OtherLayer;
            Other = c.OtherObject;
        }
    };
    auto& probe = ball.AddComponent<LayerProbe>();
    Step();
    EXPECT_EQ(probe.Layer, 3);
    EXPECT_EQ(probe.Other, &floor);
}

TEST_F(ContactsTest, ChildCollidersOfABodyReportAsThemselvesToBothObjects) {
    StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    Object& cart = Spawn("cart", {0, 1, 0}, [](Object& o) {
        o.AddComponent<BoxCollider>().Size = {2, 0.2f, 1};
        o.AddComponent<RigidBody>();
    });
    auto& cartLog = cart.AddComponent<ContactLog>();
    Object& wheel = Spawn("wheel", {0.8f, -0.4f, 0},
                          [](Object& o) { o.AddComponent<SphereCollider>().Radius = 0.3f; }, &cart.GetTransform());
    // With the cart at y 1 the wheel's centre is at 0.6 and its bottom at 0.3, below the box's
    // underside at 0.9, so the wheel lands first. It has no body of its own and joins the cart's.
    wheel.GetTransform().SetLocalPosition({0.8f, -0.4f, 0});
    auto& wheelLog = wheel.AddComponent<ContactLog>();
    Step();
    ASSERT_EQ(cart.GetComponent<RigidBody>()->Colliders().size(), 2u);
    EXPECT_EQ(wheel.GetComponent<Collider>()->AttachedBody(), cart.GetComponent<RigidBody>());

    for (int i = 0; i < 100 && wheelLog.CollisionEnter == 0; ++i) Step();
    ASSERT_EQ(wheelLog.CollisionEnter, 1);
    EXPECT_EQ(wheelLog.LastSelf.Get(), wheel.GetComponent<Collider>());
    // The body's object hears about its wheel's contact too.
    EXPECT_GE(cartLog.CollisionEnter, 1);
}

TEST_F(ContactsTest, DisabledComponentsHearNothing) {
    StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    Object& ball = Ball("ball", {0, 0.55f, 0}, 0.5f);
    // Both logs sit on the same ball, so the enabled flag is the only thing that can make their
    // counts differ.
    auto& deaf = ball.AddComponent<ContactLog>();
    deaf.SetEnabled(false);
    auto& hearing = ball.AddComponent<ContactLog>();
    Step(20);
    EXPECT_EQ(hearing.CollisionEnter, 1);
    EXPECT_EQ(deaf.CollisionEnter + deaf.CollisionStay, 0);
}

TEST_F(ContactsTest, DestroyingInsideACallbackIsSafe) {
    // The floor destroys every ball that lands on it, then an observer on the floor must not hear of it.
    struct Destroyer : Component {
        int Calls = 0;
        void OnCollisionEnter(const Collision& c) override {
            ++Calls;
            GetWorld().Destroy(c.OtherObject);
        }
    };
    Object& floor = StaticBox("floor", {0, -0.5f, 0}, {20, 1, 20});
    // Added before the observer and so called before it: by the observer's turn the ball is
    // already destroyed.
    auto& destroyer = floor.AddComponent<Destroyer>();
    auto& observer = floor.AddComponent<ContactLog>();
    // The balls die during the steps, so they are kept as handles, which read as none afterwards
    // where plain pointers would dangle.
    std::vector<Handle<Object>> balls;
    for (int i = 0; i < 5; ++i) {
        // Each ball starts 0.01 above the floor and lands almost at once; at 2 apart with radius
        // 0.5 they do not touch one another.
        Object& ball = Ball("ball", {static_cast<float>(i) * 2.0f - 4.0f, 0.51f, 0}, 0.5f);
        ball.AddComponent<ContactLog>();
        balls.push_back(&ball);
    }
    Step(10);
    EXPECT_EQ(destroyer.Calls, 5);
    EXPECT_EQ(observer.CollisionEnter, 0);
    for (const auto& ball : balls) EXPECT_TRUE(ball.IsNone());

    // A ball that destroys the floor it hits, and itself: later pairs of the same step are dropped.
    struct Wrecker : Component {
        void OnCollisionEnter(const Collision& c) override {
            GetWorld().Destroy(c.OtherObject);
            GetWorld().Destroy(&GetObject());
        }
    };
    Handle<Object> ground = &StaticBox("ground", {100, -0.5f, 0}, {20, 1, 20});
    for (int i = 0; i < 3; ++i) Ball("wrecker", {100.0f + static_cast<float>(i) * 2.0f, 0.51f, 0}, 0.5f).AddComponent<Wrecker>();
    Step(10);
    EXPECT_TRUE(ground.IsNone());
    // More steps with the ground gone, so that a pair still referring to it would come to light
    // here.
    Step(3);
}

TEST_F(ContactsTest, TriggerOnADynamicBodyFollowsItAndReportsItsBody) {
    Object& zone = StaticBox("zone", {0, -3, 0}, {4, 1, 4}, true);
    auto& zoneLog = zone.AddComponent<ContactLog>();
    Object& ball = Ball("ball", {0, 0, 0}, 0.3f);
    Object& sensor = Spawn("sensor", {0, 0, 0}, [](Object& o) {
        auto& s = o.AddComponent<SphereCollider>();
        s.Radius = 0.4f;
        s.IsTrigger = true;
    }, &ball.GetTransform());
    // The sensor's radius of 0.4 reaches the zone's top at -2.5 slightly before the ball's 0.3
    // does, so the two enters may fall on different steps and the loop waits for both.
    for (int i = 0; i < 60 && zoneLog.TriggerEnter < 2; ++i) Step();
    // Both the ball's solid sphere and its sensor enter the zone.
    EXPECT_EQ(zoneLog.TriggerEnter, 2);
    EXPECT_EQ(sensor.GetComponent<Collider>()->AttachedBody(), ball.GetComponent<RigidBody>());
}
