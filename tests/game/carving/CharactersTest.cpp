// The characters that carry the chisel: the hand's grips and its fall as a ragdoll, and the woodman's states
// on a chisel whose floor the test lays and takes away, at 30 frames a second.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "game/carving/SkinController.h"
#include "game/carving/WoodmanCharacterController.h"
#include "game/progression/Hand.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <string>
#include <vector>

namespace chisel_testing {
namespace {

using Woodman = WoodmanCharacterController;
// Frame counts in these tests turn into seconds by this: 30 steps are one second.
constexpr float c_Frame = 1.0f / 30.0f;

// Builds a controller from text, so each test can keep just the states and transitions it needs.
// Malformed JSON throws in parse.
std::shared_ptr<const engine::AnimatorController> Controller(const char* json) {
    return engine::AnimatorController::FromJson(nlohmann::json::parse(json), "Test");
}

// Shared ground of the hand and woodman tests: the chisel fixture plus the component types their
// templates name.
class CharactersTest : public ChiselTest {
protected:
    // Registered before any test body runs, as MakeHand parses a template that names these types.
    CharactersTest() {
        engine::RegisterAnimationComponents();
        engine::ComponentRegistry::Register<Hand>("Hand");
        engine::ComponentRegistry::Register<RagdollController>("RagdollController");
    }
    // The cohort override is static and would carry over into the next test, so an empty one is
    // put back whether or not the test set it.
    ~CharactersTest() override { OstrelVeyra::SetCohortOverride({}); }
};

// ---- Hand ------------------------------------------------------------------------------------------------

class HandTest : public CharactersTest {
protected:
    // A hand on a holder: the root plays the grips; a palm body and a finger body jointed to it.
    Hand& MakeHand() {
        // Raised to y = 5 and turned, so that a pose kept in world space can be told from one
        // reset to the origin or to the holder's axes.
        engine::Object& holder = World.CreateObject("Holder");
        holder.GetTransform().SetPosition({0, 5, 0});
        holder.GetTransform().SetLocalEulerAngles({0, 90, 0});  // its forward is world +x: the throw is not
        auto made = engine::Template::Parse(nlohmann::json::parse(R"({
            "name": "Hand",
            "components": [{"type": "Hand"}, {"type": "RagdollController"}, {"type": "Animator"}],
            "children": [{
                "name": "Palm",
                "components": [{"type": "RigidBody", "Mass": 1}, {"type": "BoxCollider", "Size": [0.4, 0.5, 0.3]}],
                "children": [{
                    "name": "Finger", "transform": {"position": [0, 0.45, 0]},
                    "components": [{"type": "RigidBody", "Mass": 1},
                                   {"type": "CapsuleCollider", "Radius": 0.05, "Height": 0.3},
                                   {"type": "ConeTwistJoint", "ConnectedBody": {"ref": "Palm"},
                                    "Anchor": [0, -0.15, 0], "Axis": [0, 1, 0]}]
                }]
            }]})"),
                                               "Templates/Test/Hand.json");
        // Instantiated under the holder, because the fall has to show the hand leaving its parent.
        engine::Object* hand = engine::Instantiate(made, &holder.GetTransform());
        Holder = &holder;
        auto* animator = hand->GetComponent<engine::Animator>();
        std::string states;
        // Joins the grips into {"Name": "Standard"},{"Name": "Flat"} and so on, with a comma
        // before each but the first. The controller gets no transitions, so a change of state has
        // to come from the hand itself.
        for (const char* name : {"Standard", "Flat", "Pirate", "Celt", "Cutter", "Saw", "Dragon"})
            states += std::string(states.empty() ? "" : ",") + R"({"Name": ")" + name + R"("})";
        // The joined string is a temporary that lives until the end of this statement, long enough
        // for Controller to parse it.
        animator->SetController(Controller((R"({"DefaultState": "Standard", "States": [)" + states + "]}").c_str()));
        return *hand->GetComponent<Hand>();
    }

    // Set by MakeHand and null before it; the ragdoll test moves it to see that the hand follows.
    engine::Object* Holder = nullptr;
};

TEST_F(HandTest, EachSkinPlaysItsGripAndAnUnmappedOnePlaysStandardWarningOnce) {
    Hand& hand = MakeHand();
    Step(1, c_Frame);
    const auto* animator = hand.GetComponent<engine::Animator>();
    struct Case {
        int Skin;
        const char* Grip;
    };
    engine::LogCapture capture(engine::LogLevel::Warning);
    // Mapped and unmapped skins alternate, so a "Standard" result is a real change back and not a
    // leftover. -1 and 287 play Standard too, but without a warning.
    for (const Case& c : std::vector<Case>{{633, "Cutter"}, {9999, "Standard"}, {630, "Flat"}, {-1, "Standard"},
                                           {635, "Dragon"}, {287, "Standard"}, {632, "Celt"}}) {
        SCOPED_TRACE(c.Skin);
        hand.SetHandAnimation(c.Skin);
        // The hand's own record and the animator are compared after a frame, which gives the
        // animator time to take up the state.
        Step(1, c_Frame);
        EXPECT_EQ(hand.CurrentAnimation(), c.Grip);
        EXPECT_EQ(animator->CurrentState(), c.Grip);
    }
    // Seven skins, one warning: it names 9999, so neither -1 nor 287 may add another.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "9999"));
}

TEST_F(HandTest, TheHandDropsAsARagdollThrownUpAndForwardInTheWorld) {
    Hand& hand = MakeHand();
    Step(2, c_Frame);
    RagdollController* ragdoll = hand.Ragdoll();
    ASSERT_NE(ragdoll, nullptr);
    // The palm and finger bodies and the one joint between them, found below the root on which the
    // ragdoll sits.
    EXPECT_EQ(ragdoll->BodyCount(), 2u);
    EXPECT_EQ(ragdoll->JointCount(), 1u);
    auto* palm = hand.GetTransform().Find("Palm")->GetObject().GetComponent<engine::RigidBody>();
    auto* finger = hand.GetTransform().Find("Palm/Finger")->GetObject().GetComponent<engine::RigidBody>();
    // Under the animation: kinematic and weightless, following the holder.
    EXPECT_TRUE(palm->IsKinematic);
    EXPECT_FALSE(finger->UseGravity);
    // One unit up, so the height of 6 checked after the break proves that the hand followed its
    // holder and then kept its world position when it lost its parent.
    Holder->GetTransform().SetPosition({0, 6, 0});
    Step(2, c_Frame);
    // The animation bent the finger sideways before the break: the fall starts from that pose.
    finger->GetTransform().SetLocalPosition({0.2f, 0.4f, 0});
    // Kept as a world offset from palm to finger, since the local pose means nothing for comparing
    // two free bodies later.
    const engine::Vector3 bent = finger->GetTransform().Position() - palm->GetTransform().Position();
    // One call does the whole handover: it unparents the hand, stops the animator and gives the
    // bodies to the physics. The checks below run before any frame, so all of it must have
    // happened at once.
    hand.RagdollHand();
    EXPECT_EQ(hand.GetTransform().Parent(), nullptr);
    EXPECT_NEAR(hand.GetTransform().Position().y, 6.0f, 1e-4f);
    EXPECT_FALSE(hand.GetComponent<engine::Animator>()->Enabled());
    EXPECT_FALSE(palm->IsKinematic);
    EXPECT_TRUE(finger->UseGravity);
    // An impulse of (0, 4.5, 15) on each body, along the world's axes.
    EXPECT_NEAR(palm->Velocity().z, 15.0f, 1e-3f);
    // Both masses are 1, so the impulse in numbers is the velocity: 4.5 up and 15 along z.
    EXPECT_NEAR(palm->Velocity().y, 4.5f, 1e-3f);
    // The holder's forward is +x; a throw along the hand's own axes would show up here.
    EXPECT_NEAR(palm->Velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(finger->Velocity().z, 15.0f, 1e-3f);
    Step(10, c_Frame);
    // Thrown alike, the two keep the bent pose: the joint does not snap the finger back straight.
    EXPECT_LT(glm::length(finger->Position() - palm->Position() - bent), 0.02f);
    // Sixty frames in all, two seconds. Without gravity the palm would have risen 9 units from its
    // start, so ending below 5 needs a real fall, while 15 a second along z carries it well past
    // 10.
    Step(50, c_Frame);
    EXPECT_LT(palm->Position().y, 5.0f);  // fallen
    EXPECT_GT(palm->Position().z, 10.0f);
}

// ---- Woodman ---------------------------------------------------------------------------------------------

constexpr const char* c_WoodmanAnimator = R"({
    "DefaultState": "Idle",
    "Parameters": [{"Name": "start"}, {"Name": "defeat"}, {"Name": "floor", "Type": "Bool"}],
    "States": [{"Name": "Idle"}, {"Name": "Run"}, {"Name": "Jump"}, {"Name": "Defeat"}],
    "Transitions": [
        {"From": "Idle", "To": "Run", "Conditions": [{"Parameter": "start"}]},
        {"From": "Run", "To": "Jump", "Conditions": [{"Parameter": "floor", "Value": false}]},
        {"From": "Jump", "To": "Run", "Conditions": [{"Parameter": "floor"}]},
        {"From": "*", "To": "Defeat", "Conditions": [{"Parameter": "defeat"}]}]})";

// Puts a woodman on a standing chisel and drives him by game state events and by switching the
// floor object on and off.
class WoodmanTest : public CharactersTest {
protected:
    // The floor has a layer to itself, so the woodman's ray mask finds it and not the chisel
    // above.
    static constexpr int c_FloorLayer = 8;

    // The chisel standing on a floor of layer 8, a skin with its two hand joints, and the woodman under the
    // chisel's root.
    Woodman& MakeWoodman(const char* cohort = "QuibrelCharacter") {
        // Set before the woodman exists, because his Init decides by the cohort whether he stays
        // on.
        OstrelVeyra::SetCohortOverride(cohort);
        ChiselScript& chisel = MakeChisel(0.0f, ChiselJson(), c_Frame);
        // The chisel must stay above the floor, so that only the floor's own switching changes
        // what is under the woodman.
        chisel.StopMoving = true;
        World.BeginBuild();
        Floor = &World.CreateObject("Floor");
        Floor->SetLayer(c_FloorLayer);
        // One unit thick and centred at -0.5, so its top lies at y = 0.
        Floor->GetTransform().SetPosition({0, -0.5f, 0});
        Floor->AddComponent<engine::BoxCollider>().Size = {20, 1, 200};
        World.EndBuild();

        engine::Object& visual = Chisel->GetTransform().Find("Body/Visual")->GetObject();
        engine::Object& look = World.CreateObject("Skin", &visual.GetTransform());
        SkinModel = &look.AddComponent<Skin>();
        // Makes a joint under the skin at a local position. Left and right differ in height and
        // depth, so a hand placed at the wrong joint or at their centre is noticed.
        const auto joint = [&](const char* name, engine::Vector3 at) {
            engine::Object& made = World.CreateObject(name, &look.GetTransform());
            made.GetTransform().SetLocalPosition(at);
            return &made;
        };
        SkinModel->LeftHandJoint = joint("LeftHandJoint", {-0.2f, 1.3f, -0.8f});
        SkinModel->RightHandJoint = joint("RightHandJoint", {0.2f, 1.5f, -0.9f});

        engine::Object& man = World.CreateObject("Woodman", &Chisel->GetTransform());
        // Off while his hands, mask and animator are filled in, and on again just before Init.
        man.SetActive(false);
        auto& woodman = man.AddComponent<Woodman>();
        woodman.LeftHand = &World.CreateObject("LeftHand", &man.GetTransform());
        woodman.RightHand = &World.CreateObject("RightHand", &man.GetTransform());
        woodman.OffsetPosition = {0, -2.0f, -1.0f};
        // A mask has one bit for each layer: 1 << 8 for the floor.
        woodman.CollisionMask = 1u << c_FloorLayer;
        auto& animator = man.AddComponent<engine::Animator>();
        animator.SetController(Controller(c_WoodmanAnimator));
        woodman.Anim = &animator;
        // Switched on here for either cohort; outside his own, the woodman is found off again when
        // this method returns.
        man.SetActive(true);
        woodman.Init(SkinModel);
        // One frame, so the woodman has taken his place at the hands before a test looks at him.
        Step(1, c_Frame);
        return woodman;
    }

    // True only with both hands on. In the transition table a PLAY after a defeat makes him run,
    // yet this must still be false: the hands come back with IDLE alone.
    bool HandsShown(const Woodman& woodman) const {
        return woodman.LeftHand->ActiveSelf() && woodman.RightHand->ActiveSelf();
    }

    engine::Object* Floor = nullptr;
    Skin* SkinModel = nullptr;
};

TEST_F(WoodmanTest, TransitionsFromEveryState) {
    using S = Woodman::State;
    // Four are game state events, the last two act on the floor object.
    enum class Event { Idle, Play, Lose, Win, FloorGone, FloorBack };
    struct Case {
        S From;
        Event On;
        S To;
    };
    // All 24 pairs of four states and six events, those that change nothing included. FloorGone
    // matters only while running and FloorBack only while jumping; WIN moves no state.
    const std::vector<Case> cases = {
        {S::Idle, Event::Idle, S::Idle},         {S::Idle, Event::Play, S::Running},
        {S::Idle, Event::Lose, S::Defeat},       {S::Idle, Event::Win, S::Idle},
        {S::Idle, Event::FloorGone, S::Idle},    {S::Idle, Event::FloorBack, S::Idle},
        {S::Running, Event::Idle, S::Idle},      {S::Running, Event::Play, S::Running},
        {S::Running, Event::Lose, S::Defeat},    {S::Running, Event::Win, S::Running},
        {S::Running, Event::FloorGone, S::Jumping}, {S::Running, Event::FloorBack, S::Running},
        {S::Jumping, Event::Idle, S::Idle},      {S::Jumping, Event::Play, S::Running},
        {S::Jumping, Event::Lose, S::Defeat},    {S::Jumping, Event::Win, S::Jumping},
        {S::Jumping, Event::FloorGone, S::Jumping}, {S::Jumping, Event::FloorBack, S::Running},
        {S::Defeat, Event::Idle, S::Idle},       {S::Defeat, Event::Play, S::Running},
        {S::Defeat, Event::Lose, S::Defeat},     {S::Defeat, Event::Win, S::Defeat},
        {S::Defeat, Event::FloorGone, S::Defeat}, {S::Defeat, Event::FloorBack, S::Defeat},
    };
    Woodman& woodman = MakeWoodman();
    const auto* anim = woodman.Anim.Get();
    // Switches the floor and then waits, because the woodman looks for it at intervals and not in
    // each frame.
    const auto floor = [&](bool there) {
        Floor->SetActive(there);
        Step(9, c_Frame);  // 0.3 s: one check interval and a frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.From)) + " on " + std::to_string(static_cast<int>(c.On)));
        // Every case starts from a laid floor and Idle, whatever the case before left, and is then
        // led to its starting state: PLAY to run, PLAY and a missing floor to jump, LOSE to be
        // defeated.
        Floor->SetActive(true);
        woodman.OnIdle();
        if (c.From == S::Running || c.From == S::Jumping) GameStateManager::OnGameStateChanged.Raise(GameState::PLAY);
        if (c.From == S::Jumping) floor(false);
        if (c.From == S::Defeat) GameStateManager::OnGameStateChanged.Raise(GameState::LOSE);
        Step(1, c_Frame);
        // Stops the test if the lead-in failed, as the event would then be tried on the wrong
        // state.
        ASSERT_EQ(woodman.CurrentState(), c.From);
        switch (c.On) {
            // The events are raised directly, so one that repeats the current state still reaches
            // the woodman, as in Running on Play.
            case Event::Idle: GameStateManager::OnGameStateChanged.Raise(GameState::IDLE); break;
            case Event::Play: GameStateManager::OnGameStateChanged.Raise(GameState::PLAY); break;
            case Event::Lose: GameStateManager::OnGameStateChanged.Raise(GameState::LOSE); break;
            case Event::Win: GameStateManager::OnGameStateChanged.Raise(GameState::WIN); break;
            case Event::FloorGone: floor(false); break;
            case Event::FloorBack: floor(true); break;
        }
        Step(1, c_Frame);
        EXPECT_EQ(woodman.CurrentState(), c.To);
        // A defeat hides the hands until the next IDLE; the animator's floor follows running and jumping.
        EXPECT_EQ(HandsShown(woodman), c.On == Event::Idle || (c.From != S::Defeat && c.To != S::Defeat));
        if (c.To == S::Running) {
            EXPECT_TRUE(anim->GetBool("floor"));
        } else if (c.To == S::Jumping) {
            EXPECT_FALSE(anim->GetBool("floor"));
        }
        if (c.To == S::Defeat) {
            EXPECT_EQ(anim->CurrentState(), "Defeat");
        } else if (c.To == S::Idle) {
            // The controller has no transition into Idle, so the woodman has to put the animator
            // there himself.
            EXPECT_EQ(anim->CurrentState(), "Idle");
        }
    }
}

TEST_F(WoodmanTest, HandsFollowTheJointsAndTheArmsComeBackOneRealSecondAfterTheStart) {
    Woodman& woodman = MakeWoodman();
    const auto& t = woodman.GetTransform();
    const engine::Vector3 left = SkinModel->LeftHandJoint->GetTransform().Position();
    EXPECT_LT(glm::length(woodman.LeftHand->GetTransform().Position() - left), 1e-4f);
    // The root stands at the centre between the hands plus his offset, here 2 down and 1 back.
    EXPECT_LT(glm::length(t.Position() - (SkinModel->HandsCenterPosition() + woodman.OffsetPosition)), 1e-4f);

    // Slow motion: the arms wait one second of real time, not of game time.
    engine::Time::SetTimeScale(0.25f);
    GameStateManager::OnGameStateChanged.Raise(GameState::PLAY);
    EXPECT_FALSE(woodman.UpdatesArms());
    // 27 frames are 0.9 s of real time, and the 4 after them make 1.03 s. By game time at a
    // quarter speed the second would need 120 frames.
    Step(27, c_Frame);
    EXPECT_FALSE(woodman.UpdatesArms());
    Step(4, c_Frame);
    EXPECT_TRUE(woodman.UpdatesArms());
    Step(1, c_Frame);
    EXPECT_EQ(woodman.CurrentState(), Woodman::State::Running);
    EXPECT_NEAR(t.LocalPosition().y, Woodman::c_RunningHeight, 1e-5f);
    // The time scale is global and would slow the rest of this test and those after it.
    engine::Time::SetTimeScale(1.0f);

    // A loss within the second after a start: the re-arm does not bring the hidden hands' arms back.
    GameStateManager::OnGameStateChanged.Raise(GameState::PLAY);
    // The loss comes 0.1 s after the start, with the re-arm still pending; the 40 frames that
    // follow run 1.33 s, past the moment it was due.
    Step(3, c_Frame);
    GameStateManager::OnGameStateChanged.Raise(GameState::LOSE);
    Step(40, c_Frame);
    EXPECT_FALSE(woodman.UpdatesArms());
    // One subscription however many skin refreshes.
    const size_t handlers = GameStateManager::OnGameStateChanged.HandlerCount();
    // Each Init could subscribe again, and one event would then be handled several times.
    for (int i = 0; i < 3; ++i) woodman.Init(SkinModel);
    EXPECT_EQ(GameStateManager::OnGameStateChanged.HandlerCount(), handlers);
}

TEST_F(WoodmanTest, OutsideTheCohortTheWoodmanStaysOffAndDeaf) {
    Woodman& woodman = MakeWoodman("HandCharacter");
    EXPECT_FALSE(woodman.GetObject().ActiveSelf());
    // The event is raised as for a playing woodman; the state and the animator's floor must stay
    // untouched by it.
    GameStateManager::OnGameStateChanged.Raise(GameState::PLAY);
    Step(10, c_Frame);
    EXPECT_FALSE(woodman.GetObject().ActiveSelf());
    EXPECT_EQ(woodman.CurrentState(), Woodman::State::Idle);
    EXPECT_FALSE(woodman.Anim->GetBool("floor"));
}

TEST_F(WoodmanTest, AWoodmanLackingPartsWarnsOnceAndStillPlays) {
    OstrelVeyra::SetCohortOverride("QuibrelCharacter");
    engine::Object& man = World.CreateObject("Bare");
    // No hands, animator, offset or chisel above him, and a null skin: each of his steps has to
    // cope without them.
    auto& woodman = man.AddComponent<Woodman>();
    engine::LogCapture capture(engine::LogLevel::Warning);
    woodman.Init(nullptr);
    woodman.Init(nullptr);
    GameStateManager::OnGameStateChanged.Raise(GameState::PLAY);
    Step(10, c_Frame);
    GameStateManager::OnGameStateChanged.Raise(GameState::LOSE);
    Step(1, c_Frame);
    EXPECT_EQ(woodman.CurrentState(), Woodman::State::Defeat);
    // Two Inits, a run and a defeat lie between the capture and this count, so the warning may
    // come once for the object, not once for each call or frame.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace chisel_testing
