/*
 * Checks when the tutorial hint appears, repeats, stops and hides, and what it remembers between
 * scenes. A request starts either the hold or the swipe hint, whose cycles write the text and move
 * the hand; the matching player action stops it, stores a done flag and hides the parts 10 s
 * later. The fixture builds the hint's parts by hand and steps the clock in fixed frames, so each
 * deadline is probed just before and just after it falls due. Leaving PLAY turns the hint object
 * off, which holds up all of this timing.
 */
#include "game/screens/HelpScript.h"

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/Flow/GameStateManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <cmath>
#include <string>

namespace {

constexpr float c_Frame = 1.0f / 30.0f;

// A hint object as the scene has it, on a clock of 30 frames a second, in PLAY.
class HelpScriptTest : public game_testing::GameTest {
protected:
    HelpScriptTest() {
        Make<GameStateManager>("GameStateManager");
        GameStateManager::Change(GameState::PLAY);
    }

    // The component is added before its fields are filled, so a hint may be started only once this
    // returns. A test that makes a second hint first destroys the old one and steps a frame, which
    // clears HelpScript::Instance().
    HelpScript& MakeHint() {
        engine::Object& root = World.CreateObject("Help");
        auto part = [&](const char* name, engine::Transform& parent) -> engine::Object& {
            engine::Object& object = World.CreateObject(name);
            object.GetTransform().SetParent(&parent, false);
            return object;
        };
        engine::Object& hand = part("Hand", root.GetTransform());
        part("Fingertip", hand.GetTransform());
        auto& handRenderer = hand.AddComponent<engine::SpriteRenderer>();
        auto& finger = part("Finger", root.GetTransform()).AddComponent<engine::SpriteRenderer>();
        auto& arrows = part("Arrows", root.GetTransform()).AddComponent<engine::SpriteRenderer>();
        auto& text = part("Text", root.GetTransform()).AddComponent<engine::WorldText>();
        auto& particle = part("Particle", root.GetTransform()).AddComponent<engine::ParticleSystem>();
        HelpScript& help = root.AddComponent<HelpScript>();
        help.Hand = &handRenderer;
        help.Finger = &finger;
        help.Arrows = &arrows;
        help.TutoText = &text;
        help.FingerParticle = &particle;
        help.SwipeText = "SWIPE";
        return help;
    }

    // Rounded to whole frames: 1.9 s is 57 frames and the following 0.2 s is 6, which puts a
    // deadline at 2 s, frame 60, in the middle of that gap.
    void Seconds(float seconds) { Step(static_cast<int>(std::lround(seconds / c_Frame)), c_Frame); }
    // Enabled speaks for the hand's renderer alone, so the text's place in the active hierarchy is
    // checked too; that also turns false when the whole hint object is switched off.
    static bool Shown(const HelpScript& help) { return help.Hand->Enabled() && help.TutoText->GetObject().ActiveInHierarchy(); }
    // A cycle writes the hint's text; clearing it shows whether the next one has come.
    static bool CycleRan(HelpScript& help) {
        // Reading resets the mark, so a second call without a cycle in between returns false.
        const bool ran = !help.TutoText->Text().empty();
        help.TutoText->SetText("");
        return ran;
    }
};

TEST_F(HelpScriptTest, HoldHintCyclesUntilTheFirstDigAndStaysDoneForANewHint) {
    HelpScript& help = MakeHint();
    // Switched off first, so that the next check proves the start turns the hand on.
    help.Hand->SetEnabled(false);
    help.StartHoldHelp();
    EXPECT_TRUE(Shown(help));
    Seconds(1.9f);
    EXPECT_FALSE(CycleRan(help)) << "the first cycle comes 2 s after the request";
    Seconds(0.2f);
    EXPECT_TRUE(CycleRan(help));
    // The cycle came 2 s after the request and the next is due at 6 s; this stops at 5.9 s and the
    // next step goes on to 6.1 s.
    Seconds(3.8f);
    EXPECT_FALSE(CycleRan(help));
    Seconds(0.2f);
    EXPECT_TRUE(CycleRan(help)) << "then every 1 / HoldHelpFrequence seconds";

    HelpScript::PlayerDug();
    EXPECT_EQ(Store().GetInt("HoldHelpDone"), 1);
    Seconds(9.9f);
    EXPECT_TRUE(Shown(help)) << "the parts stay 10 s after the stop";
    EXPECT_FALSE(help.HoldHelp) << "no cycle after the stop";
    Seconds(0.2f);
    EXPECT_FALSE(Shown(help));

    // The scene comes again: the new hint reads the stored flag.
    World.Destroy(&help.GetObject());
    // The destroyed hint gives up its place as the instance by the end of this frame; the calls
    // that follow must cope with having none.
    Step(1, c_Frame);
    EXPECT_EQ(HelpScript::Instance(), nullptr);
    HelpScript::RequestHint(false);  // no hint object: nothing
    HelpScript::PlayerDug();
    HelpScript& again = MakeHint();
    EXPECT_EQ(HelpScript::Instance(), &again);
    HelpScript::RequestHint(false);
    EXPECT_FALSE(again.HoldHelp);
}

TEST_F(HelpScriptTest, StoredFlagsAsTheyMayBeFound) {
    struct Case {
        const char* Json;
        bool Done;
    };
    // Only a stored integer other than zero counts as done. A string "1" and a float 1.0 do not,
    // although they look like one, and a null entry leaves the key absent.
    const Case cases[] = {{nullptr, false}, {"1", true}, {"7", true}, {"0", false}, {"\"1\"", false}, {"1.0", false}};
    for (const Case& c : cases) {
        Store().DeleteAll();
        if (c.Json) {
            const std::string json = c.Json;
            // The spelling picks the stored type: quotes make a string, stored without them, a dot
            // makes a float and anything else an integer.
            if (json.front() == '"')
                Store().SetString("HoldHelpDone", json.substr(1, json.size() - 2));
            else if (json.find('.') != std::string::npos)
                Store().SetFloat("HoldHelpDone", std::stof(json));
            else
                Store().SetInt("HoldHelpDone", std::stoi(json));
        }
        HelpScript& help = MakeHint();
        EXPECT_EQ(help.IsHoldHelpDone(), c.Done) << (c.Json ? c.Json : "absent");
        help.StartHoldHelp();
        EXPECT_EQ(help.HoldHelp, !c.Done) << (c.Json ? c.Json : "absent");
        World.Destroy(&help.GetObject());
        // One frame lets the destruction take effect before the next case makes its own hint.
        Step(1, c_Frame);
    }
}

TEST_F(HelpScriptTest, SwipeHintOnlyForItsCohort) {
    {
        HelpScript& help = MakeHint();
        HelpScript::RequestHint(true);
        EXPECT_FALSE(help.SwipeHelp);
        EXPECT_FALSE(help.HoldHelp) << "room to steer asks for no hold hint";
        help.SwipeHelp = true;  // even when running, a stop outside the cohort stores nothing
        HelpScript::PlayerSteered();
        EXPECT_FALSE(Store().HasKey("SwipeHelpDone"));
        World.Destroy(&help.GetObject());
        Step(1, c_Frame);
    }
    // From here the player is in the swipe cohort; the hint is made afterwards, so it sees the
    // cohort from its start.
    OstrelVeyra::SetCohortOverride(std::string(HelpScript::c_SwipeCohort));
    HelpScript& help = MakeHint();
    HelpScript::RequestHint(false);
    ASSERT_TRUE(help.HoldHelp);
    HelpScript::RequestHint(true);
    EXPECT_TRUE(help.SwipeHelp);
    EXPECT_FALSE(help.HoldHelp) << "the swipe hint replaces the hold hint";
    Seconds(2.1f);
    EXPECT_EQ(help.TutoText->Text(), "SWIPE");
    // The cycle began 2 s after the request, so 2.1 + 0.8 s is 0.9 s into it, and a further 0.4 s
    // makes 1.3 s.
    Seconds(0.8f);  // under 1 s into the cycle the hand is still at the centre; past it, on its way left
    EXPECT_NEAR(help.Hand->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
    Seconds(0.4f);
    EXPECT_LT(help.Hand->GetTransform().LocalPosition().x, -1.0f);
    // The swipe hint has replaced the hold hint, so digging must not mark as done a hint that is
    // no longer running.
    HelpScript::PlayerDug();
    EXPECT_FALSE(Store().HasKey("HoldHelpDone")) << "the hold hint was not running";
    HelpScript::PlayerSteered();
    EXPECT_EQ(Store().GetInt("SwipeHelpDone"), 1);
}

TEST_F(HelpScriptTest, ADoubleStopHidesOnceAlsoOverANewerHint) {
    OstrelVeyra::SetCohortOverride(std::string(HelpScript::c_SwipeCohort));
    HelpScript& help = MakeHint();
    help.StartHoldHelp();
    Seconds(2.1f);
    HelpScript::PlayerDug();
    HelpScript::PlayerDug();
    Seconds(3.0f);
    // Had this stop set a hide of its own, it would fall due 13 s after the first stop. The swipe
    // hint starts at 10.1 s, so that hide would strike 2.9 s into it, within the 5 s watched
    // below.
    help.StopHelp();  // a stop while one is pending schedules nothing more
    Seconds(7.1f);
    EXPECT_FALSE(Shown(help));
    help.StartSwipeHelp();  // a newer hint: shown again
    ASSERT_TRUE(Shown(help));
    Seconds(5.0f);
    EXPECT_TRUE(Shown(help)) << "no second hide from the stops of the hold hint";
    HelpScript::PlayerSteered();
    HelpScript::PlayerSteered();
    Seconds(10.1f);
    EXPECT_FALSE(Shown(help));
    EXPECT_FALSE(help.SwipeHelp);
    EXPECT_EQ(Store().GetInt("SwipeHelpDone"), 1);
}

TEST_F(HelpScriptTest, LeavingPlayPausesTheClockTheHideAndTheMoves) {
    HelpScript& help = MakeHint();
    help.StartHoldHelp();
    // One second of the 2 s wait is used up before PLAY is left. The 5 s in LOSE must not count,
    // so the cycle is due between 0.9 s and 1.1 s after the return.
    Seconds(1.0f);
    GameStateManager::Change(GameState::LOSE);
    EXPECT_FALSE(help.GetObject().ActiveInHierarchy());
    Seconds(5.0f);
    GameStateManager::Change(GameState::PLAY);
    Seconds(0.9f);
    EXPECT_FALSE(CycleRan(help)) << "the clock waited outside PLAY";
    Seconds(0.2f);
    EXPECT_TRUE(CycleRan(help));

    // The press is due 1 s into the cycle: it waits while the object is off.
    GameStateManager::Change(GameState::IDLE);
    Seconds(3.0f);
    GameStateManager::Change(GameState::PLAY);
    // Only 0.1 s of the cycle has passed in PLAY, so the hand is still at full size; with the 3 s
    // in IDLE counted, the press would have been overdue.
    EXPECT_NEAR(help.Hand->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    Seconds(1.2f);
    EXPECT_LT(help.Hand->GetTransform().LocalScale().x, 0.95f);

    HelpScript::PlayerDug();
    GameStateManager::Change(GameState::WIN);
    // Twice the 10 s hide delay, so a clock that ran outside PLAY would have hidden the parts by
    // the return.
    Seconds(20.0f);
    GameStateManager::Change(GameState::PLAY);
    EXPECT_TRUE(Shown(help)) << "the hide waited outside PLAY";
    Seconds(10.1f);
    EXPECT_FALSE(Shown(help));
}

}  // namespace
