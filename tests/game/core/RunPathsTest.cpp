// The run's side roads, played through the game controller and the level manager: a revive (in and out of the
// finish stretch), the finish stretch's camera, the menu camera's turn from level 8 on, switching a course's
// obstacles off, the chest room opened before a win or a loss, and the replayed finish line.

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Input/InputManager.h"
#include "game/course/CourseComponents.h"
#include "game/course/FinishLineScript.h"
#include "game/course/PathElementScript.h"
#include "game/course/PathObjectScript.h"
#include "game/course/PathScript.h"
#include "game/meta_packages/RVModules/RVModuleManager.h"
#include "tests/game/core/FlowFixture.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace game_testing {
namespace {

using engine::Vector3;

constexpr float c_FixedDt = 1.0f / 50.0f;  // one fixed step a frame
constexpr float c_FrameDt = 1.0f / 30.0f;  // a real frame rate

std::shared_ptr<engine::Template> Parse(const nlohmann::json& json, const std::string& name) {
    // The path only gives the template a name of its own; the content comes from the JSON built in
    // memory.
    return engine::Template::Parse(json, "Templates/Test/" + name + ".json");
}

// An element 24 units long; a finish-line element carries the line.
std::shared_ptr<engine::Template> Element(const std::string& name, bool finish = false) {
    // Element kinds are stored as whole numbers, hence the cast of the enum; a plain element gets
    // an empty list.
    nlohmann::json kinds = nlohmann::json::array();
    nlohmann::json children = {{{"name", "MarkerStart"}}, {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}}};
    if (finish) {
        kinds.push_back(static_cast<int>(PathElementType::FINISH_LINE));
        children.push_back({{"name", "Line"}, {"components", {{{"type", "FinishLineScript"}}}}});
    }
    return Parse({{"name", name}, {"components", {{{"type", "PathElementScript"}, {"ElementTypes", kinds}}}}, {"children", children}},
                 name);
}

// The angle between two rotations, in degrees.
float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. Rounding can push it slightly above 1, where acos returns NaN, hence the limit.
    const float dot = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product gives the cosine of half the angle, which is why the result is doubled.
    return glm::degrees(2.0f * std::acos(dot));
}

// The scene "Main" in small: the camera rig, the level manager with a chisel and a one-element level, and the
// controller on top (made by each test, after what it needs).
class RunPathsTest : public FlowFixture {
protected:
    // PathCreatedID is static and outlives a test, so it is saved here and put back by the
    // destructor; otherwise courses made here would affect later tests. The component types are
    // registered before the templates below, which name their components by type string.
    RunPathsTest() {
        m_PathCreatedID = PathScript::PathCreatedID;
        PathScript::PathCreatedID = -1;  // the first course of the process
        engine::RegisterPhysicsComponents();
        engine::RegisterRenderComponents();
        RegisterGameCoreComponents();
        RegisterCarvingComponents();
        RegisterCourseComponents();

        // The rig carries the holder and the holder the camera. The tests read follow and angle on
        // the rig, the pull-back as the camera's local position, and the holder's world z as the
        // place where a replay starts.
        engine::Object& rig = World.CreateObject("Camera Rig");
        engine::Object& holder = World.CreateObject("Shake Holder", &rig.GetTransform());
        engine::Object& camera = World.CreateObject("Main Camera", &holder.GetTransform());
        camera.AddComponent<engine::Camera>();
        Camera = &camera.AddComponent<CameraScript>();
        Rig = &rig.GetTransform();
        Make<InputManager>("Input");
        Holder = &holder.GetTransform();

        Levels->LenghtToDig = std::make_shared<engine::Curve>(engine::Curve::Constant(100.0f));  // 65 to dig
        Levels->ChiselRef = Parse({{"name", "Chisel"},
                                   {"components", {{{"type", "ControllerManager"}}, {{"type", "ChiselScript"}, {"Chisel", {{"ref", "Body"}}}}}},
                                   {"children", {{{"name", "Body"}, {"transform", {{"position", {0, 0.6, 0}}}}}}}},
                                  "Chisel");
        // The premade level and the infinite one share a single LevelElement, so both hold the
        // same plain element, and a change to it would show in both.
        auto premade = std::make_shared<PremadeLevel>();
        premade->m_LevelElement = std::make_shared<LevelElement>();
        premade->m_LevelElement->PathElements = {Element("Plain")};
        Levels->PremadeLevels = {premade};
        Levels->InfinitePremadeLevel = std::make_shared<SpecificPremadeLevel>();
        Levels->InfinitePremadeLevel->m_LevelElement = premade->m_LevelElement;
        Levels->FinishLine = Element("Straight finish", true);
        Levels->CurveFinishLine = Element("Curved finish", true);
    }
    ~RunPathsTest() override { PathScript::PathCreatedID = m_PathCreatedID; }

    // Frames of `dt` covering `seconds`.
    void RunFor(float seconds, float dt) {
        // Rounds up to whole frames, so the time covered is never noticeably short: 0.45 s at 50
        // frames per second is 22.5, run as 23. The small subtraction keeps float noise from
        // turning an exact 25 into 26.
        const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-3f));
        Step(frames, dt);
    }

    // These shortcuts dereference without a check, so the controller must have been made and the
    // run set up before they are used.
    ChiselScript& Chisel() { return *Levels->ChiselGroup(); }
    PathScript& Course() { return *Levels->CurrentPath.Get(); }
    PathElementScript* LastElement() { return Course().GetLastPathElement(); }

    // The level's target is dug: the level mode appends the finish line.
    FinishLineScript* DigToTheFinish() {
        // 70 exceeds the 65 needed, so a single call crosses the target. The result can be null if
        // no line was appended, and callers assert on it.
        Levels->AddToRecoveredLength(70.0f);
        return FinishLineScript::CurrentFinishLine.Get();
    }

    CameraScript* Camera = nullptr;
    engine::Transform* Rig = nullptr;
    engine::Transform* Holder = nullptr;

private:
    // The value found at construction, restored by the destructor.
    int m_PathCreatedID = -1;
};

// ---- Revive ----

class ReviveTest : public RunPathsTest, public testing::WithParamInterface<float> {};

TEST_P(ReviveTest, AReviveResumesTheRunAndInTheFinishStretchBringsTheLineBackFromBelow) {
    const float dt = GetParam();
    Sdk->RewardedVideoAvailable = true;  // a loss waits for the revive
    GameScript& game = MakeGame();
    // Counts the revive event, to show that each revive announces itself exactly once.
    int revives = 0;
    engine::Connection heard = GameScript::OnPlayerRevive.Connect([&] { ++revives; });
    Step(1, dt);
    ASSERT_EQ(States->CurrentState(), GameState::PLAY);
    RunFor(0.5f, dt);

    // A loss on the course: the revive brings back no finish line.
    Objective::NotifyLose.Raise(10.0f);
    ASSERT_EQ(States->CurrentState(), GameState::LOSE);
    const size_t before = Course().PathElements.size();
    game.Revive();
    EXPECT_EQ(Course().PathElements.size(), before);
    EXPECT_TRUE(game.DidRevive());
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    // The chisel comes back one unit past the reported loss: 10 gives 11 here, and 30 gives 31
    // further down.
    EXPECT_FLOAT_EQ(Chisel().GetTransform().Position().z, 11.0f);
    // Outlasts the three seconds of invincibility from this revive, so it cannot be mistaken for
    // that of the next one.
    RunFor(3.5f, dt);

    // A loss in the finish stretch: the line is appended again, sliding up from below, and replaces the old one.
    FinishLineScript* first = DigToTheFinish();
    ASSERT_NE(first, nullptr);
    // Raised by hand, so the run enters the finish stretch without the chisel having to travel to
    // the line.
    FinishLineScript::OnFinishLine.Raise();
    ASSERT_TRUE(game.FinishMode);
    Objective::NotifyLose.Raise(30.0f);
    RunFor(1.5f, dt);  // the defeat screen offers the video
    // Must be off at this point, or the check after the second revive would prove nothing.
    ASSERT_FALSE(Chisel().InvincibilityON());
    // Taken after the first finish line was appended, so the extra element counted below is the
    // one the revive brings.
    const size_t elements = Course().PathElements.size();

    game.Revive();
    ASSERT_EQ(Course().PathElements.size(), elements + 1);
    PathElementScript* line = LastElement();
    EXPECT_EQ(line->GetObject().Name(), "Curved finish");
    EXPECT_FLOAT_EQ(line->GetTransform().LocalPosition().y, -20.0f);
    EXPECT_NE(FinishLineScript::CurrentFinishLine.Get(), first);
    // The old line stays in the course but is switched off, so it can no longer act as the finish.
    EXPECT_FALSE(first->Enabled());
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    EXPECT_FLOAT_EQ(Chisel().GetTransform().Position().z, 31.0f);
    EXPECT_EQ(revives, 2);

    // Three seconds of invincibility, whatever the frame rate.
    EXPECT_TRUE(Chisel().InvincibilityON());
    // 2.9 s and then 0.2 s more bracket the three second limit at both frame rates. The line must
    // also have risen from -20 to its place at 0 while the protection still holds.
    RunFor(2.9f, dt);
    EXPECT_TRUE(Chisel().InvincibilityON());
    EXPECT_NEAR(line->GetTransform().LocalPosition().y, 0.0f, 0.01f);
    RunFor(0.2f, dt);
    EXPECT_FALSE(Chisel().InvincibilityON());
}

// Running at the fixed step and at 30 frames per second shows that the timings depend on seconds
// and not on frame counts.
INSTANTIATE_TEST_SUITE_P(FrameRates, ReviveTest, testing::Values(c_FixedDt, c_FrameDt));

// ---- The finish stretch and the menu camera ----

TEST_F(RunPathsTest, TheFinishStretchPullsTheCameraBackUntilTheNextMenu) {
    GameScript& game = MakeGame();
    Step(1, c_FrameDt);
    engine::Transform& camera = Camera->GetTransform();
    // Six seconds let the smoothed camera settle, so the distance can be checked within 0.01; the
    // same wait follows each later change.
    RunFor(6.0f, c_FrameDt);
    EXPECT_NEAR(glm::length(camera.LocalPosition() - Vector3(0, 0, -20)), 0.0f, 0.01f);
    EXPECT_FALSE(game.FinishMode);

    // Finish mode moves the camera from 20 to 30 units back, and only the return to the menu
    // undoes it.
    FinishLineScript::OnFinishLine.Raise();
    EXPECT_TRUE(game.FinishMode);
    RunFor(6.0f, c_FrameDt);
    EXPECT_NEAR(glm::length(camera.LocalPosition() - Vector3(0, 0, -30)), 0.0f, 0.01f);

    game.MainMenu();
    EXPECT_FALSE(game.FinishMode);
    RunFor(6.0f, c_FrameDt);
    EXPECT_NEAR(glm::length(camera.LocalPosition() - Vector3(0, 0, -20)), 0.0f, 0.01f);
}

TEST_F(RunPathsTest, TheMenuCameraTurnsToItsLaterAngleOnceLevelEightIsReached) {
    // Stored before the level is first read, because the value is cached from then on.
    Store().SetInt("Level", 7);
    GameScript& game = MakeGame();
    EXPECT_EQ(game.InitCameraAngle(), Vector3(25, -20, 0));
    Step(1, c_FrameDt);
    RunFor(6.0f, c_FrameDt);
    // Compared as rotations rather than Euler angles, since -20 and 340 degrees describe the same
    // turn.
    EXPECT_LT(AngleBetween(Rig->Rotation(), engine::Math::FromEuler({25, -20, 0})), 0.05f);

    game.StartGame();
    // Winning level 7 moves the index to 8, and the reported angle changes at once. The rig itself
    // turns only after the menu is opened and time has passed.
    Objective::NotifyWin.Raise();
    ASSERT_EQ(Levels->CurrentLevelIndex(), 8);
    EXPECT_EQ(game.InitCameraAngle(), Vector3(25, -15, 0));
    game.MainMenu();
    RunFor(6.0f, c_FrameDt);
    EXPECT_LT(AngleBetween(Rig->Rotation(), engine::Math::FromEuler({25, -15, 0})), 0.05f);
}

// ---- Obstacles ----

TEST_F(RunPathsTest, DisableObstacleSwitchesOffEveryCourseObjectOfThatCourseOnly) {
    GameScript& game = MakeGame();
    Step(1, c_FrameDt);
    engine::Transform& element = Course().GetFirstPathElement()->GetTransform();
    PathObjectScript& onTrack = World.CreateObject("Saw", &element).AddComponent<PathObjectScript>();
    engine::Object& asleep = World.CreateObject("Hidden box", &element);
    PathObjectScript& hidden = World.CreateObject("Box", &asleep.GetTransform()).AddComponent<PathObjectScript>();
    // The parent is inactive, so the box is found only if the search also covers inactive objects.
    asleep.SetActive(false);
    PathObjectScript& elsewhere = Make<PathObjectScript>("Loose obstacle");

    game.DisableObstacle(&Course());
    EXPECT_FALSE(onTrack.Enabled());
    EXPECT_FALSE(hidden.Enabled());
    // This obstacle is not under the course, so it must stay on; the path element is no obstacle
    // and stays on as well.
    EXPECT_TRUE(elsewhere.Enabled());
    EXPECT_TRUE(Course().GetFirstPathElement()->Enabled());
    // A missing course is accepted and does nothing; getting past the call is the whole check.
    game.DisableObstacle(nullptr);
}

// ---- The chest room ----

struct ChestCase {
    const char* Name;
    bool Win;
    float Dt;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const ChestCase& c, std::ostream* out) { *out << c.Name; }

class ChestRoomGateTest : public RunPathsTest, public testing::WithParamInterface<ChestCase> {};

TEST_P(ChestRoomGateTest, ThreeKeysOpenTheChestRoomHalfASecondBeforeTheRunEnds) {
    const ChestCase& c = GetParam();
    Sdk->RewardedVideoAvailable = true;
    Make<RVModuleManager>("RVModules");
    GameScript& game = MakeGame();
    Step(1, c.Dt);
    // Three keys unlock the chest room, which makes the coming end of the run wait for it to open.
    game.SetKeyCollected(3);
    RunFor(0.2f, c.Dt);

    if (c.Win)
        Objective::NotifyWin.Raise();
    else
        Objective::NotifyLose.Raise(30.0f);
    // The end has been reported but is held back: the state is still PLAY, and only the camera has
    // stopped following.
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    EXPECT_FALSE(Camera->FollowAllowed);
    const float rigZ = Rig->Position().z;
    const float chiselZ = Chisel().GetTransform().Position().z;
    // Rounded up to whole frames this is 0.46 s at the fixed step and about 0.467 s at 30 frames
    // per second, both just under the half second.
    RunFor(0.45f, c.Dt);
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    EXPECT_EQ(game.KeyCollected(), 3);
    // The camera holds still while the chisel runs on under the opening chest room.
    EXPECT_GT(Chisel().GetTransform().Position().z, chiselZ + 4.0f);
    EXPECT_FLOAT_EQ(Rig->Position().z, rigZ);

    // Brings the total to about 0.56 s, past the half second at both rates, so the delayed end
    // must have arrived.
    RunFor(0.1f, c.Dt);
    EXPECT_EQ(States->CurrentState(), c.Win ? GameState::WIN : GameState::LOSE);
    // The keys are spent together with the delayed end; just before it the count was still 3.
    EXPECT_EQ(game.KeyCollected(), 0);
    EXPECT_EQ(StatesSeen.back(), States->CurrentState());
    // The end state may be entered only once, although the end was first reported and then carried
    // out after the delay.
    EXPECT_EQ(std::count(StatesSeen.begin(), StatesSeen.end(), States->CurrentState()), 1);
    if (c.Win) {
        EXPECT_EQ(Levels->CurrentLevelIndex(), 2);
        // What follows concerns a loss only, as a won run is not revived.
        return;
    }
    game.Revive();  // the loss position came through the chest room
    // The position 30 given with the loss survived the delay, so the chisel returns at 31 and the
    // camera follows again.
    EXPECT_FLOAT_EQ(Chisel().GetTransform().Position().z, 31.0f);
    EXPECT_TRUE(Camera->FollowAllowed);
}

INSTANTIATE_TEST_SUITE_P(Ends, ChestRoomGateTest,
                         testing::Values(ChestCase{"WinFixedStep", true, c_FixedDt},
                                         ChestCase{"WinAt30", true, c_FrameDt},
                                         ChestCase{"LoseFixedStep", false, c_FixedDt},
                                         ChestCase{"LoseAt30", false, c_FrameDt}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- The replayed finish line ----

TEST_F(RunPathsTest, AReplayedFinishLineDropsInFromAboveAndTheChiselPlaysOnFromTheCamera) {
    MakeGame();
    Step(1, c_FrameDt);
    RunFor(1.0f, c_FrameDt);
    FinishLineScript* first = DigToTheFinish();
    ASSERT_NE(first, nullptr);
    FinishLineScript::OnFinishLine.Raise();
    // Sets up the end of a run by hand: finish state and a stopped chisel, both of which the
    // replay has to undo.
    States->ChangeState(GameState::FINISH);
    Chisel().Stop();
    RunFor(0.5f, c_FrameDt);
    const size_t elements = Course().PathElements.size();
    // Read before the replay, because the chisel is expected to restart at the camera's z and not
    // where it stopped.
    const float cameraZ = Holder->Position().z;

    Levels->ReplayFinishLine();
    ASSERT_EQ(Course().PathElements.size(), elements + 1);
    PathElementScript* line = LastElement();
    // The replayed line starts 20 units above its place, whereas the line brought by a revive
    // starts 20 below.
    EXPECT_FLOAT_EQ(line->GetTransform().LocalPosition().y, 20.0f);
    EXPECT_NE(FinishLineScript::CurrentFinishLine.Get(), first);
    EXPECT_EQ(States->CurrentState(), GameState::PLAY);
    // x and y return to 0, so the chisel restarts on the centre line at the camera's depth.
    EXPECT_EQ(Chisel().GetTransform().Position(), Vector3(0, 0, cameraZ));
    EXPECT_FALSE(Chisel().StopMoving);

    // By now the line has dropped into place and the chisel has covered more than 10 units, so the
    // run really goes on.
    RunFor(1.5f, c_FrameDt);
    EXPECT_NEAR(line->GetTransform().LocalPosition().y, 0.0f, 0.01f);
    EXPECT_GT(Chisel().GetTransform().Position().z, cameraZ + 10.0f);
}

}  // namespace
}  // namespace game_testing
