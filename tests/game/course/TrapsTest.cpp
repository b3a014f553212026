// The pendulum's push, swing, resize and breaks; the skull box's defeat and its cancelling revive; the trigger
// relay; the gate and its button; the damping pad and the position marker. Frames step at 30 a second.

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerRelay.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/CoreComponents.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Flow/Objective.h"
#include "game/course/Obstacles/Pendulum.h"
#include "game/course/Obstacles/PendulumBreaker.h"
#include "game/course/Traps/Traps.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/course/CourseFixture.h"

#include <glm/glm.hpp>

namespace {

using engine::Vector3;
using nlohmann::json;

constexpr float c_Frame = 1.0f / 30.0f;

class TrapsTest : public course_testing::CourseTest {
protected:
    TrapsTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterUiComponents();
        RegisterGameCoreComponents();
        OstrelVeyra::SetCohortOverride({});
        engine::Random::Seed(5);
        engine::Resources::Close();
        EXPECT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
        Breaks = Breaker::OnBreak.Connect([this](Breaker&, engine::Component& broken) {
            Broken.push_back(broken.GetObject().Name());
        });
    }
    ~TrapsTest() override { World.Shutdown(); }

    engine::Object& Shipped(const std::string& path, const Vector3& at = Vector3(0.0f)) {
        auto made = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(made) << path;
        engine::Object* object = engine::Instantiate(made, nullptr);
        object->GetTransform().SetPosition(at);
        return *object;
    }

    engine::Object& Parse(const json& root) {
        auto made = engine::Template::Parse(root, "Templates/Test/" + root["name"].get<std::string>() + ".json");
        EXPECT_TRUE(made) << root.dump();
        Templates.push_back(made);
        return *engine::Instantiate(made, nullptr);
    }

    // A shaving on its own body: held (kinematic) or thrown, of the given strength.
    SpiralScrit& Shaving(bool held, int strength) {
        engine::Object& object = World.CreateObject(held ? "HeldShaving" : "ThrownShaving");
        object.AddComponent<engine::RigidBody>().IsKinematic = held;
        SpiralScrit& shaving = object.AddComponent<SpiralScrit>();
        shaving.SetStrength(strength);
        return shaving;
    }

    std::vector<std::shared_ptr<engine::Template>> Templates;
    std::vector<std::string> Broken;
    engine::Connection Breaks;
};

// The shipped pendulum hangs from its hinge and swings across the track: the bob stays a rope's length from
// the hinge (within the joint's give), under it, and reaches well to either side within a few swings.
TEST_F(TrapsTest, TheShippedPendulumSwingsOnItsRope) {
    engine::Object& rig = Shipped("Templates/Obstacles/Pendulum", {0.0f, 0.0f, 14.0f});
    Pendulum& pendulum = *rig.GetComponentInChildren<Pendulum>();
    const Vector3 hinge = rig.GetTransform().Find("Hinge")->Position();
    const float rope = glm::length(pendulum.GetTransform().Position() - hinge);
    float left = 0.0f, right = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        Step(1, c_Frame);
        const Vector3 bob = pendulum.GetTransform().Position();
        // The joint gives a little at the ends of the swing, never a tenth of the rope.
        ASSERT_NEAR(glm::length(bob - hinge), rope, 0.1f * rope) << "frame " << frame;
        ASSERT_LT(bob.y, hinge.y);
        ASSERT_NEAR(bob.z, 14.0f, 0.1f);
        left = std::min(left, bob.x);
        right = std::max(right, bob.x);
    }
    EXPECT_LT(left, -2.0f);
    EXPECT_GT(right, 2.0f);
}


// The first push by mode and Sens, given once the delay has run: Xaxis right, Zaxis forward, IDLE a small
// sway right, FIXED none (and neither of the last two keeps a sustaining push).
TEST_F(TrapsTest, ThePushFollowsTheModeAndSens) {
    struct Case {
        Pendulum::PendulumType Mode;
        int Sens;
        Vector3 Direction;
        float Min, Max;
        bool Sustained;
    };
    const Vector3 right(1, 0, 0), forward(0, 0, 1);
    const std::vector<Case> cases = {
        {Pendulum::PendulumType::Xaxis, 2, right, 20.0f, 20.0f, true},
        {Pendulum::PendulumType::Zaxis, 2, forward, 20.0f, 20.0f, true},
        {Pendulum::PendulumType::IDLE, 2, right, 0.5f, 2.0f, false},
        {Pendulum::PendulumType::FIXED, 2, right, 0.0f, 0.0f, false},
        {Pendulum::PendulumType::Xaxis, -1, right, -10.0f, -10.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Mode) * 10 + c.Sens);
        engine::Object& rig = Shipped("Templates/Obstacles/Pendulum");
        Pendulum& pendulum = *rig.GetComponentInChildren<Pendulum>();
        pendulum.PendulumMode = c.Mode;
        pendulum.Sens = c.Sens;
        pendulum.RandomDelay = false;
        pendulum.Delay = 0.5f;
        Step(1, c_Frame);
        const float along = glm::dot(pendulum.FirstPush(), c.Direction);
        EXPECT_GE(along, c.Min);
        EXPECT_LE(along, c.Max);
        EXPECT_FLOAT_EQ(glm::length(pendulum.FirstPush()), std::abs(along));
        EXPECT_EQ(pendulum.SustainedOscillationForce > 0.0f, c.Sustained);
        Step(10, c_Frame);
        EXPECT_TRUE(pendulum.TargetRB->IsKinematic) << "still hanging before its delay";
        Step(8, c_Frame);
        EXPECT_FALSE(pendulum.TargetRB->IsKinematic);
        World.Destroy(&rig);
        Step(1, c_Frame);
    }
    // Sens 0: either way, with about equal chance, at InitVelocity.
    int positive = 0;
    for (int i = 0; i < 40; ++i) {
        engine::Object& rig = Shipped("Templates/Obstacles/Pendulum");
        Pendulum& pendulum = *rig.GetComponentInChildren<Pendulum>();
        Step(1, c_Frame);
        EXPECT_FLOAT_EQ(std::abs(pendulum.FirstPush().x), pendulum.InitVelocity);
        positive += pendulum.FirstPush().x > 0.0f;
        World.Destroy(&rig);
    }
    EXPECT_GT(positive, 8);
    EXPECT_LT(positive, 32);
}

// Resizing keeps the rope's size and the pivot at the hinge; a scale factor below 0.5 is raised.
TEST_F(TrapsTest, ResizingKeepsTheRopeAndThePivot) {
    engine::Object& rig = Shipped("Templates/Obstacles/Pendulum");
    Pendulum& pendulum = *rig.GetComponentInChildren<Pendulum>();
    engine::Transform& rope = pendulum.Rope->GetTransform();
    const Vector3 ropeScale = rope.LocalScale();
    const Vector3 hinge = rig.GetTransform().Find("Hinge")->Position();
    pendulum.SetTargetScale(2.0f);
    EXPECT_NEAR(pendulum.GetTransform().LocalScale().x, 0.36f, 1e-5f);
    EXPECT_NEAR(rope.LocalScale().y, ropeScale.y / 2.0f, 1e-5f);
    EXPECT_NEAR(rope.LossyScale().y, ropeScale.y * 0.18f, 1e-5f);
    const auto* joint = pendulum.GetComponent<engine::Joint>();
    EXPECT_NEAR(glm::length(pendulum.GetTransform().TransformPoint(joint->Anchor) - hinge), 0.0f, 1e-4f);

    json bad = json::parse(R"({"name": "Bad", "components": [{"type": "Pendulum", "ScaleFactor": 0.2}]})");
    EXPECT_FLOAT_EQ(Parse(bad).GetComponent<Pendulum>()->ScaleFactor, 0.5f);
}

// Who breaks a pendulum, and who is told: a held shaving always breaks it, untold; a thrown shaving of strength
// 2 breaks it and is told, one of strength 1 does not break it. Shavings name the bob a force breaker (a
// shaving gives way only while held). A broken pendulum comes back whole with its element.
TEST_F(TrapsTest, BreakersOfAPendulumAndWhatItsBobBreaks) {
    struct Case {
        bool Held;
        int Strength;
        bool Breaks, Told;
    };
    for (const Case& c : std::vector<Case>{{true, 0, true, false}, {false, 2, true, true}, {false, 1, false, false}}) {
        SCOPED_TRACE(std::string(c.Held ? "held " : "thrown ") + std::to_string(c.Strength));
        Broken.clear();
        engine::Object& rig = Shipped("Templates/Obstacles/Pendulum");
        Pendulum& pendulum = *rig.GetComponentInChildren<Pendulum>();
        SpiralScrit& shaving = Shaving(c.Held, c.Strength);
        if (shaving.CanBreak(pendulum)) pendulum.Break(shaving);
        EXPECT_EQ(pendulum.Broken, c.Breaks);
        EXPECT_EQ(Broken.size(), c.Told ? 1u : 0u);
        EXPECT_EQ(pendulum.TargetUnbroken->ActiveSelf(), !c.Breaks);
        EXPECT_EQ(pendulum.GetComponent<engine::Collider>()->Enabled(), !c.Breaks);
        if (c.Breaks) {
            EXPECT_EQ(pendulum.TargetBroken->GetTransform().Parent(), &rig.GetTransform());
            pendulum.ResetForReuse();
            EXPECT_FALSE(pendulum.Broken);
            EXPECT_TRUE(pendulum.TargetUnbroken->ActiveSelf());
            EXPECT_FALSE(pendulum.TargetBroken->ActiveSelf());
            EXPECT_EQ(pendulum.TargetBroken->GetTransform().Parent(), &pendulum.GetTransform());
            EXPECT_TRUE(pendulum.GetComponent<engine::Collider>()->Enabled());
            EXPECT_TRUE(pendulum.TargetRB->IsKinematic) << "hanging until its next push";
        }
        World.Destroy(&rig);
        World.Destroy(&shaving.GetObject());
        Step(1, c_Frame);
    }
    const PendulumBreaker bob;
    EXPECT_TRUE(Shaving(true, 0).IsForceBreaker(bob));
    EXPECT_FALSE(Shaving(true, 0).IsForceBreaker(Breaker()));
}

// The skull box: 1 s after KillChisel the camera leaves the chisel, 2.5 s after it the run is lost, once; a
// revive (PLAY) before then cancels both. A relay filtered on the chisel's layer starts it; other layers do not.
TEST_F(TrapsTest, TheSkullBoxLosesTheRunUnlessARevivesComesFirst) {
    std::vector<float> losses;
    const engine::Connection lost = Objective::NotifyLose.Connect([&](float at) { losses.push_back(at); });
    engine::Object& skull = Shipped("Templates/Obstacles/SkullBox");
    SkullBox& box = *skull.GetComponent<SkullBox>();
    auto* relay = skull.GetComponent<engine::TriggerRelay>();
    ASSERT_NE(relay, nullptr);
    engine::Object& shaving = World.CreateObject("Shaving");
    shaving.SetLayer(8);
    engine::Collider& shavingCollider = shaving.AddComponent<engine::SphereCollider>();
    relay->OnTriggerEnter(shavingCollider);
    EXPECT_FALSE(box.Pending());
    engine::Object& chisel = World.CreateObject("ChiselBody");
    chisel.SetLayer(10);
    engine::Collider& chiselCollider = chisel.AddComponent<engine::SphereCollider>();
    relay->OnTriggerEnter(chiselCollider);
    EXPECT_TRUE(box.Pending());

    Step(60, c_Frame);  // 2 s
    States->ChangeState(GameState::LOSE);
    States->ChangeState(GameState::PLAY);
    EXPECT_FALSE(box.Pending());
    Step(60, c_Frame);
    EXPECT_TRUE(losses.empty()) << "the revive cancelled the defeat";

    box.KillChisel();
    Step(74, c_Frame);
    EXPECT_TRUE(losses.empty());
    box.KillChisel();  // again while pending: the same defeat
    Step(2, c_Frame);
    EXPECT_EQ(losses.size(), 1u);
    Step(90, c_Frame);
    EXPECT_EQ(losses.size(), 1u);
}

// The button sinks 0.75 further on every contact and opens its gate; each explosion is pooled and goes back
// after 2 s, so presses leave nothing behind. A reused element gets its button and doors back as built.
TEST_F(TrapsTest, AButtonOpensItsGateAndLeavesNoExplosionsBehind) {
    engine::Object& managers = World.CreateObject("Managers");
    auto& pools = managers.AddComponent<OstrelPackages::Tool::PoolManager>();
    managers.AddComponent<FxManager>().Init();
    engine::Object& gate = Shipped("Templates/Obstacles/ButtonGate");
    ButtonDoorScript& button = *gate.GetComponentInChildren<ButtonDoorScript>();
    GateScript& doors = *gate.GetComponentInChildren<GateScript>();
    const float y = button.GetTransform().LocalPosition().y;
    for (int press = 1; press <= 3; ++press) {
        button.PushButton();
        Step(15, c_Frame);
        EXPECT_NEAR(button.GetTransform().LocalPosition().y, y - 0.75f * press, 0.01f);
    }
    EXPECT_FALSE(doors.Door1->IsKinematic);
    EXPECT_GT(doors.Door2->Velocity().z, 5.0f);
    Step(70, c_Frame);
    const auto* pool = pools.GetPool(button.ExplosionRef->Source());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->BusyCount(), 0u);

    button.ResetForReuse();
    doors.ResetForReuse();
    EXPECT_FLOAT_EQ(button.GetTransform().LocalPosition().y, y);
    EXPECT_TRUE(doors.Door1->IsKinematic);
}

// The pad takes its share of each velocity component and logs before and after.
TEST_F(TrapsTest, ThePadDampsWhatLandsOnIt) {
    engine::Object& pad = Shipped("Templates/Props/DampingPad");
    engine::Object& ball = World.CreateObject("Ball");
    engine::RigidBody& body = ball.AddComponent<engine::RigidBody>();
    body.SetVelocity({10.0f, -4.0f, 20.0f});
    engine::Collision hit;
    hit.OtherBody = &body;
    pad.GetComponent<StopCollisionVelocity>()->OnCollisionEnter(hit);
    const Vector3 v = body.Velocity();
    EXPECT_NEAR(v.x, 2.0f, 1e-4f);
    EXPECT_NEAR(v.y, -2.0f, 1e-4f);
    EXPECT_NEAR(v.z, 4.0f, 1e-4f);
}

// A marker starts hidden and is the last made; Show and Hide ease its scale; the centre hides and shows once.
TEST_F(TrapsTest, APositionMarkerShowsAndHides) {
    engine::Object& marker = Shipped("Templates/Props/PositionMarker");
    auto& script = *marker.GetComponent<TargetPositionMarkerScript>();
    EXPECT_EQ(TargetPositionMarkerScript::Instance(), &script);
    EXPECT_FLOAT_EQ(marker.GetTransform().LocalScale().x, 0.0f);
    script.Show();
    Step(30, c_Frame);
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, script.InitScale.x, 1e-3f);
    script.ShowCenter();  // not marked hidden: nothing
    EXPECT_FALSE(script.CenterHidden);
    script.HideCenter();
    EXPECT_TRUE(script.CenterHidden);
    script.ShowCenter();
    Step(30, c_Frame);
    EXPECT_NEAR(script.Center->GetTransform().LocalScale().x, script.CenterInitScale.x, 1e-3f);
    script.Hide();
    Step(30, c_Frame);
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 0.0f, 1e-3f);
}

}  // namespace
