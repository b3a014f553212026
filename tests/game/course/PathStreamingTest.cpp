// Streaming of the course: growth to the 110-unit horizon ahead of the camera, removal of passed elements, at
// most one of each per frame, only in IDLE and PLAY, never past a finish line, and never on a replaced course.

#include "game/core/Flow/LevelManagerScript.h"
#include "game/course/FinishLineScript.h"
#include "tests/game/course/CourseFixture.h"

#include <algorithm>

namespace course_testing {
namespace {

// Counts what each frame added and removed, by element id.
struct FrameChanges {
    int Added = 0;
    int Removed = 0;
};

FrameChanges Diff(const std::vector<int>& before, const std::vector<int>& after) {
    FrameChanges changes;
    for (int id : after)
        if (std::find(before.begin(), before.end(), id) == before.end()) ++changes.Added;
    for (int id : before)
        if (std::find(after.begin(), after.end(), id) == after.end()) ++changes.Removed;
    return changes;
}

class PathStreamingTest : public CourseTest {
protected:
    // Steps one frame and checks the streaming limits on it.
    FrameChanges StepChecked(const PathScript& path) {
        const std::vector<int> before = Ids(path);
        Step();
        const FrameChanges changes = Diff(before, Ids(path));
        EXPECT_LE(changes.Added, 1);
        EXPECT_LE(changes.Removed, 1);
        return changes;
    }

    static float ForemostEnd(const PathScript& path) {
        const PathElementScript* last = path.GetLastPathElement();
        return last->GetTransform().Position().z + last->EndPos;
    }

    std::shared_ptr<engine::Template> m_Plain = Element("Plain", 0.0f, 24.0f);
};

TEST_F(PathStreamingTest, GrowsOneElementPerFrameToTheHorizonAndDropsWhatTheCameraPassed) {
    PathScript& path = MakeCourse({m_Plain});
    ASSERT_EQ(path.PathElements.size(), 1u);

    // Camera at 0, elements 24 long: 24, 48, 72, 96, 120; the fifth is the first to reach 110.
    for (int frame = 1; frame <= 6; ++frame) {
        StepChecked(path);
        EXPECT_EQ(path.PathElements.size(), static_cast<size_t>(std::min(1 + frame, 5))) << "frame " << frame;
    }
    EXPECT_FLOAT_EQ(ForemostEnd(path), 120.0f);

    // One more as soon as the horizon passes the foremost end.
    MoveCamera(10.0f);
    EXPECT_EQ(StepChecked(path).Added, 0);
    MoveCamera(10.5f);
    EXPECT_EQ(StepChecked(path).Added, 1);
    EXPECT_FLOAT_EQ(ForemostEnd(path), 144.0f);

    // The rearmost element goes once the camera is past its end.
    MoveCamera(24.0f);
    EXPECT_EQ(StepChecked(path).Removed, 0);
    MoveCamera(24.5f);
    EXPECT_EQ(StepChecked(path).Removed, 1);

    // A long jump of the camera is caught up one element at a time on both ends.
    MoveCamera(100.0f);
    int added = 0;
    int removed = 0;
    for (int frame = 0; frame < 10; ++frame) {
        const FrameChanges changes = StepChecked(path);
        added += changes.Added;
        removed += changes.Removed;
    }
    EXPECT_EQ(added, 3);    // ends 168, 192, 216 >= 210
    EXPECT_EQ(removed, 3);  // the elements ending at 48, 72 and 96
    EXPECT_GE(ForemostEnd(path), 210.0f);
    EXPECT_GE(path.GetFirstPathElement()->GetTransform().Position().z + path.GetFirstPathElement()->EndPos, 100.0f);
}

TEST_F(PathStreamingTest, StreamsOnlyInIdleAndPlay) {
    PathScript& path = MakeCourse({m_Plain});
    Step(5);
    ASSERT_EQ(path.PathElements.size(), 5u);
    MoveCamera(60.0f);  // both ends of the course want to change

    for (GameState frozen : {GameState::FINISH, GameState::WIN, GameState::LOSE, GameState::MAINMENU,
                             GameState::SCRAPE_AGAIN, GameState::SHOP, GameState::ENERGYUSED}) {
        States->ChangeState(frozen);
        const std::vector<int> before = Ids(path);
        Step(3);
        EXPECT_EQ(Ids(path), before) << GameStateName(frozen);
    }
    for (GameState streaming : {GameState::IDLE, GameState::PLAY}) {
        States->ChangeState(streaming);
        const std::vector<int> before = Ids(path);
        const FrameChanges changes = StepChecked(path);
        EXPECT_EQ(changes.Added, 1) << GameStateName(streaming);
        EXPECT_EQ(changes.Removed, 1) << GameStateName(streaming);
    }
}

TEST_F(PathStreamingTest, StopsGrowingOnceTheFinishLineIsAppendedButKeepsDroppingPassedElements) {
    nlohmann::json finish{{"name", "Finish"},
                          {"components", {{{"type", "PathElementScript"}, {"ElementTypes", {7}}}}},
                          {"children",
                           {{{"name", "MarkerStart"}},
                            {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 12}}}}},
                            {{"name", "Line"}, {"components", {{{"type", "FinishLineScript"}}}}}}}};
    auto& levels = World.CreateObject("LevelManager").AddComponent<LevelManagerScript>();
    levels.FinishLine = levels.CurveFinishLine = engine::Template::Parse(finish, "Templates/Test/Finish.json");

    PathScript& path = MakeCourse({m_Plain});
    levels.CurrentPath = &path;
    Step(2);
    ASSERT_EQ(path.PathElements.size(), 3u);

    path.AddFinishLine(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    ASSERT_TRUE(FinishLineScript::CurrentFinishLine);
    ASSERT_EQ(path.PathElements.size(), 4u);
    EXPECT_EQ(path.GetLastPathElement()->GetObject().Name(), "Finish");
    EXPECT_FLOAT_EQ(ForemostEnd(path), 84.0f);  // well short of the horizon

    Step(5);
    EXPECT_EQ(path.PathElements.size(), 4u);
    MoveCamera(30.0f);
    EXPECT_EQ(StepChecked(path).Removed, 1);
    EXPECT_EQ(path.PathElements.size(), 3u);
    EXPECT_EQ(path.GetLastPathElement()->GetObject().Name(), "Finish");

    // A new course clears the finish line and streams again.
    PathScript& next = MakeCourse({m_Plain});
    levels.CurrentPath = &next;
    EXPECT_FALSE(FinishLineScript::CurrentFinishLine);
    EXPECT_EQ(StepChecked(next).Added, 1);
}

TEST_F(PathStreamingTest, ACourseReplacedByANewOneNoLongerStreams) {
    auto& levels = World.CreateObject("LevelManager").AddComponent<LevelManagerScript>();
    PathScript& old = MakeCourse({m_Plain});
    levels.CurrentPath = &old;
    Step();
    ASSERT_EQ(old.PathElements.size(), 2u);

    // The old course slides away for two seconds while the new one builds: only the new one grows.
    PathScript& fresh = MakeCourse({m_Plain});
    levels.CurrentPath = &fresh;
    MoveCamera(30.0f);
    const std::vector<int> oldIds = Ids(old);
    Step(4);
    EXPECT_EQ(Ids(old), oldIds);
    EXPECT_EQ(fresh.PathElements.size(), 4u);  // five built, the first one already passed
    EXPECT_FLOAT_EQ(fresh.GetLastPathElement()->GetTransform().Position().z, 96.0f);

    // Between the removal of a course and the next one, no course streams.
    levels.CurrentPath.Reset();
    const std::vector<int> freshIds = Ids(fresh);
    Step(2);
    EXPECT_EQ(Ids(fresh), freshIds);
}

}  // namespace
}  // namespace course_testing
