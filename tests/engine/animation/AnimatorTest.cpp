/*
 * Drives one small chest controller through its states and checks states, events and pose frame by
 * frame, then feeds broken controller data to the parser. The fixture parses the JSON, builds the
 * objects its track paths name, and attaches the animator last. Steps are a fixed 0.02 s, so every
 * expected frame number follows from the clip lengths. In a frame, time advances first, events
 * passed on the way fire, and a transition may follow; a state entered by a transition starts at
 * time 0 and advances from the next frame.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorDriver.h"

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Color;
using engine::Vector3;

// A chest: the lid swings open on "Open", a spark shows while it is open, the glow fades in; "Reset" from any
// state goes back to idle. Events mark the moment the lid is fully open and each idle bob.
constexpr const char* c_Chest = R"({
  "DefaultState": "Idle",
  "Parameters": [{"Name": "Open", "Type": "Trigger"}, {"Name": "Reset", "Type": "Trigger"},
                 {"Name": "Floor", "Type": "Bool", "Default": true}],
  "States": [{"Name": "Idle", "Clip": "Bob"}, {"Name": "Opening", "Clip": "Open"},
             {"Name": "Opened"}, {"Name": "Fall", "Clip": "Bob", "Speed": 2}],
  "Transitions": [
    {"From": "Idle", "To": "Opening", "Conditions": [{"Parameter": "Open"}]},
    {"From": "Opening", "To": "Opened", "HasExitTime": true, "ExitTime": 1},
    {"From": "*", "To": "Idle", "Conditions": [{"Parameter": "Reset"}]},
    {"From": "*", "To": "Fall", "Conditions": [{"Parameter": "Floor", "Value": false}]}],
  "Clips": [
    {"Name": "Bob", "Loop": true, "Length": 0.2,
     "Tracks": [{"Path": "", "Property": "LocalPosition",
                 "Y": {"Keys": [{"Time": 0, "Value": 0, "OutTangent": 5}, {"Time": 0.1, "Value": 0.5},
                                {"Time": 0.2, "Value": 0, "InTangent": -5}]}}],
     "Events": [{"Time": 0, "Function": "Bobbed"}]},
    {"Name": "Open", "Length": 0.2,
     "Tracks": [{"Path": "Lid", "Property": "LocalEulerAngles",
                 "X": {"Keys": [{"Time": 0, "Value": 0, "OutTangent": -500},
                                {"Time": 0.2, "Value": -100, "InTangent": -500}]}},
                {"Path": "Lid/Spark", "Property": "Active",
                 "Value": {"Keys": [{"Time": 0, "Value": 0}, {"Time": 0.1, "Value": 1}]}},
                {"Path": "Glow", "Property": "Color",
                 "A": {"Keys": [{"Time": 0, "Value": 0, "OutTangent": 5}, {"Time": 0.2, "Value": 1, "InTangent": 5}]}}],
     "Events": [{"Time": 0.2, "Function": "ChestOpened"}, {"Time": 0.05, "Function": "Creak"}]}]
})";

// Records the events it hears, with the frame.
class EventLog : public engine::Component, public engine::IAnimationEventReceiver {
public:
    std::vector<std::string> Heard;
    std::string PlayOn;  // when heard: animator.Play(PlayTarget)
    std::string PlayTarget;
    std::string DestroyOn;  // when heard: destroys the animator

    bool OnAnimationEvent(std::string_view function) override {
        // Refuses one name without recording it; every other event is recorded and accepted.
        if (function == "Unknown") return false;
        // The frame number is part of the entry, so a test can check when an event came as well as
        // which, for example Creak@15.
        Heard.push_back(fmt::format("{}@{}", function, engine::Time::FrameCount()));
        // Play and Destroy run here inside the animator's own event call, so the animator has to
        // cope with its state or its life changing before that call returns.
        if (function == PlayOn) GetComponent<Animator>()->Play(PlayTarget);
        if (function == DestroyOn) engine::Destroy(GetComponent<Animator>());
        return true;
    }
};

// Stands in for a component with an animatable colour. It answers only to the name "Color"; for
// other names the getter returns false and leaves the output as it was, and the setter does
// nothing. The four channels start at different values, so a channel that is overwritten by
// mistake shows up.
class Tint : public engine::Component, public engine::IColorTarget {
public:
    Color Value{1, 0.5f, 0.25f, 0.75f};
    bool GetAnimatedColor(std::string_view name, Color& color) const override {
        if (name != "Color") return false;
        color = Value;
        return true;
    }
    void SetAnimatedColor(std::string_view name, const Color& color) override {
        if (name == "Color") Value = color;
    }
};

class AnimatorTest : public testing_support::WorldTest {
protected:
    // Both clips are 0.2 s long, so one pass at speed 1 takes 10 steps.
    static constexpr float c_Step = 0.02f;

    void SetUp() override {
        controller = AnimatorController::Parse(c_Chest, "Chest.json");
        ASSERT_TRUE(controller);
        chest = &World.CreateObject("Chest");
        lid = &World.CreateObject("Lid", &chest->GetTransform());
        spark = &World.CreateObject("Spark", &lid->GetTransform());
        glow = &World.CreateObject("Glow", &chest->GetTransform());
        tint = &glow->AddComponent<Tint>();
        // The starting pose is chosen to lie outside what the clips write: Bob keeps y between 0
        // and 0.5, and no curve touches the lid's z. A pose that was kept or restored can then be
        // told from an animated one.
        chest->GetTransform().SetLocalPosition({0, 3, 0});
        lid->GetTransform().SetLocalEulerAngles({0, 0, 15});
        events = &chest->AddComponent<EventLog>();
        animator = &chest->AddComponent<Animator>();
        animator->SetController(controller);
    }

    // The state after each frame, joined by spaces.
    std::string States(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            // Stepping one frame at a time lets a state that lasts a single frame appear in the
            // result.
            Step(1, c_Step);
            if (!out.empty()) out += ' ';
            out += animator->CurrentState();
        }
        return out;
    }

    std::shared_ptr<AnimatorController> controller;
    engine::Object* chest = nullptr;
    engine::Object* lid = nullptr;
    engine::Object* spark = nullptr;
    engine::Object* glow = nullptr;
    Tint* tint = nullptr;
    EventLog* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersTakeTransitionsAndAreUsedUp) {
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_EQ(States(2), "Idle Idle");
    animator->SetTrigger("Open");
    // A set trigger reads as true until a transition uses it up.
    EXPECT_TRUE(animator->GetBool("Open"));
    // The trigger acts in the frame it was set; Opening plays 0.2 s (10 frames), then exit time moves on.
    EXPECT_EQ(States(12),
              "Opening Opening Opening Opening Opening Opening Opening Opening Opening Opening Opened Opened");
    EXPECT_FALSE(animator->GetBool("Open"));

    // A trigger no transition from here uses stays set until one does.
    animator->SetTrigger("Open");
    EXPECT_EQ(States(1), "Opened");
    EXPECT_TRUE(animator->GetBool("Open"));
    animator->SetTrigger(Animator::ParameterId("Reset"));
    // The first frame uses Reset to go from Opened to Idle. The Open trigger left over from before
    // is still set, so the second frame goes on to Opening without a new call; only one transition
    // is taken per frame here.
    EXPECT_EQ(States(2), "Idle Opening");

    // Any-state bool condition; it does not restart the state it leads to while it holds.
    animator->SetBool("Floor", false);
    EXPECT_EQ(States(3), "Fall Fall Fall");
    // Floor stays false, so the any-state condition holds on each of the three frames. Restarting
    // Fall every time would keep the time at 0. Instead it enters at 0 and gains two frames at
    // speed 2: 2 * 0.02 * 2 = 0.08 s, or 0.4 of the clip.
    EXPECT_GT(animator->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, PlayJumpsAndUnknownNamesAreWarnings) {
    // The second argument is a fraction of the clip, not seconds: 0.5 is 0.1 s into the 0.2 s
    // clip. It can be read back before any frame has run.
    animator->Play("Opening", 0.5f);
    EXPECT_EQ(animator->CurrentState(), "Opening");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
    engine::LogCapture capture;
    animator->Play("Dance");
    animator->SetTrigger("Jump");
    animator->SetTrigger("Jump");
    // Neither unknown name disturbs the state that was playing.
    EXPECT_EQ(animator->CurrentState(), "Opening");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no state 'Dance'"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);  // the parameter is reported once
}

TEST_F(AnimatorTest, EventsFireOnceWhenTheirTimeIsPassedAndOnEveryLoop) {
    Step(1, c_Step);   // frame 1: Idle's event at 0
    Step(10, c_Step);  // frames 2..11: the bob loops at 0.2 s, in frame 10
    animator->SetTrigger("Open");
    Step(12, c_Step);  // frame 12 enters Opening; its time passes 0.05 in 15 and 0.2 in 22
    // Events come in time order, not in the order of the file, where ChestOpened is listed before
    // Creak. Opening is entered at time 0 in frame 12, so frame 14 is at 0.04 s, frame 15 at 0.06
    // s and frame 22 at 0.2 s.
    const std::vector<std::string> expected = {"Bobbed@1", "Bobbed@10", "Creak@15", "ChestOpened@22"};
    EXPECT_EQ(events->Heard, expected);
}

TEST_F(AnimatorTest, EventHandlersMayChangeStateOrDestroyTheAnimator) {
    events->PlayOn = "Creak";
    events->PlayTarget = "Opened";
    // Jumping before the first frame means Idle never runs, so its event at time 0 is not in the
    // count below.
    animator->Play("Opening");
    // Creak lies at 0.05 s and is passed in the third frame, at 0.06 s, where the handler jumps to
    // Opened.
    Step(5, c_Step);
    EXPECT_EQ(animator->CurrentState(), "Opened");
    EXPECT_EQ(events->Heard.size(), 1u);  // ChestOpened never came: the state was left

    events->DestroyOn = "Bobbed";
    // The raw pointer would dangle once the animator is gone; the handle turns false instead and
    // can still be tested.
    const engine::Handle<Animator> handle(animator);
    animator->SetTrigger("Reset");
    // Reset leads back to Idle, whose event at time 0 makes the handler destroy the animator.
    // Three frames leave room for the transition, the event and the removal.
    Step(3, c_Step);
    EXPECT_FALSE(handle);
    Step(1, c_Step);  // and the frame after goes on without it
}

TEST_F(AnimatorTest, PoseFollowsTheCurvesAndResetRestoresIt) {
    animator->Play("Opening");
    Step(5, c_Step);  // 0.1 s into the lid's swing
    // The tangents of -500 match the slope from 0 to -100 over 0.2 s, so the curve is a straight
    // line and gives -50 halfway. Angles are read back in the range 0 to 360, hence 310.
    EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().x, 360.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().z, 15.0f, 1e-3f);  // not animated: kept
    // The key at 0.1 s switches the spark on, and five steps reach exactly that key.
    EXPECT_TRUE(spark->ActiveSelf());
    // Alpha runs in a straight line from 0 to 1 over 0.2 s, so it is 0.5 here whatever it was
    // before.
    EXPECT_NEAR(tint->Value.a, 0.5f, 1e-4f);
    EXPECT_EQ(tint->Value.r, 1.0f);  // channels without curves are kept

    // This moves to Fall, whose clip animates the chest's own position, so the reset below has to
    // undo the work of two different states.
    animator->SetBool("Floor", false);
    Step(3, c_Step);
    EXPECT_NE(chest->GetTransform().LocalPosition().y, 3.0f);

    animator->ResetToDefaultPose();
    EXPECT_EQ(chest->GetTransform().LocalPosition(), Vector3(0, 3, 0));
    // Fall has no track for the lid or the glow, yet both return to their first values: the reset
    // covers what earlier states touched, not just the current clip.
    EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(lid->GetTransform().LocalEulerAngles().z, 15.0f, 1e-3f);
    EXPECT_TRUE(spark->ActiveSelf());  // it was active before the animator touched it
    EXPECT_EQ(tint->Value, Color(1, 0.5f, 0.25f, 0.75f));
    // The reset also goes back to the default state, not only to the default pose.
    EXPECT_EQ(animator->CurrentState(), "Idle");
    EXPECT_TRUE(animator->GetBool("Floor"));  // back to its default
}

TEST_F(AnimatorTest, DisabledAnimatorsHoldStillAndRestartWhenEnabled) {
    animator->Play("Opening");
    Step(3, c_Step);
    const Vector3 lidPose = lid->GetTransform().LocalEulerAngles();
    animator->SetEnabled(false);
    Step(5, c_Step);
    // Disabling freezes the pose where the last frame left it; it does not put the default pose
    // back.
    EXPECT_EQ(lid->GetTransform().LocalEulerAngles(), lidPose);
    EXPECT_EQ(animator->CurrentState(), "Opening");
    animator->SetEnabled(true);
    // The restart happens in SetEnabled itself, before any frame has run.
    EXPECT_EQ(animator->CurrentState(), "Idle");

    chest->SetActive(false);
    chest->SetActive(true);
    EXPECT_EQ(animator->CurrentState(), "Idle");
}

TEST_F(AnimatorTest, SpeedScalesTimeAndTimeScaleUnlessUnscaled) {
    animator->Play("Opening");
    animator->SetSpeed(2.0f);
    Step(4, c_Step);
    // Four frames at double speed are 4 * 0.02 * 2 = 0.16 s, which is 0.8 of the clip.
    EXPECT_NEAR(animator->NormalizedTime(), 0.8f, 1e-4f);
    // The fifth frame reaches 0.2 s, the exit time of 1, and the transition is taken in that same
    // frame.
    Step(1, c_Step);
    EXPECT_EQ(animator->CurrentState(), "Opened");  // played through in half the time

    animator->Play("Opening");
    animator->SetSpeed(1.0f);
    engine::Time::SetTimeScale(0.0f);
    Step(5, c_Step);
    // With time scale 0 the frames still run but add no time, so the state stays at its start.
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    animator->SetUnscaledTime(true);
    Step(5, c_Step);
    // Unscaled time ignores the zero scale: 5 * 0.02 = 0.1 s, half of the clip.
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);

    engine::LogCapture capture;
    animator->SetSpeed(-1.0f);
    // A negative speed is refused, not clamped: the earlier value of 1 stays.
    EXPECT_EQ(animator->Speed(), 1.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "speed"));
}

// A controller with one bad piece still loads without it, while text that is not JSON gives no
// controller at all. Each case pairs a faulty text with a fragment of the error it must log.
TEST(AnimatorControllerData, BadPiecesAreLoggedAndLeftOut) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    const Case cases[] = {
        {R"({"DefaultState": "Nope", "States": [{"Name": "A"}]})", "default state 'Nope'"},
        {R"({"States": [{"Name": "A"}], "Transitions": [{"From": "A", "To": "B", "HasExitTime": true}]})",
         "unknown state 'B'"},
        {R"({"States": [{"Name": "A"}], "Transitions": [{"From": "C", "To": "A", "HasExitTime": true}]})",
         "unknown state 'C'"},
        {R"({"States": [{"Name": "A"}],
             "Transitions": [{"From": "*", "To": "A", "Conditions": [{"Parameter": "Go"}]}]})",
         "unknown parameter 'Go'"},
        {R"({"States": [{"Name": "A"}], "Transitions": [{"From": "*", "To": "A"}]})",
         "neither conditions nor an exit time"},
        {R"({"States": [{"Name": "A", "Clip": "Missing"}]})", "clip 'Missing'"},
        {R"({"States": [{"Name": "A"}], "Parameters": [{"Name": "P", "Type": "Float"}]})", "type 'Float'"},
        {R"({"States": [{"Name": "A"}], "Parameters": [{"Name": "P"}, {"Name": "P"}]})", "defined twice"},
        {R"({"States": [{"Name": "A"}],
             "Clips": [{"Name": "C", "Tracks": [{"Property": "Wobble", "X": {"Keys": [{"Time": 0, "Value": 1}]}}]}]})",
         "unknown property 'Wobble'"},
        {R"({"States": [{"Name": "A"}], "Clips": [{"Name": "C", "Tracks": [{"Property": "LocalScale"}]}]})",
         "no curve"},
        {R"({"States": [{"Name": "A"}], "Clips": [{"Name": "C", "Events": [{"Time": 1}]}]})",
         "without a function name"},
        {R"({"States": [{"Name": "A", "Speed": -2}]})", "speed -2"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a message from an earlier case from satisfying this
        // one.
        engine::LogCapture capture;
        const auto controller = AnimatorController::Parse(c.Json, "Bad.json");
        ASSERT_TRUE(controller) << c.Json;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, c.Message)) << c.Json;
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Bad.json")) << c.Json;
        // State A is the only state, so index 0 is the fallback both when the default state is
        // unknown and when none is named.
        EXPECT_EQ(controller->DefaultStateIndex(), 0) << c.Json;
        // A transition with an unknown state or parameter, or with nothing to set it off, is
        // dropped whole. The other cases define none.
        EXPECT_TRUE(controller->Transitions.empty()) << c.Json;
    }
    engine::LogCapture capture;
    EXPECT_FALSE(AnimatorController::Parse("{not json", "Broken.json"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Broken.json"));
}

}  // namespace
