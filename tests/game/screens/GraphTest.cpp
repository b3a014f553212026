// The self-drawing score chart: its axes, where values are plotted and how lines join them, the easing of an
// added point, the delayed point, and the defeat widget's recording when it has no chart.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/core/Helpers/MyLib.h"
#include "game/screens/GraphScript.h"
#include "game/screens/ViewProgressGraph.h"
#include "tests/game/screens/ScreensFixture.h"

#include <cmath>
#include <vector>

namespace {

using engine::Vector2;
// At 30 steps a second, 0.1 s is three steps, so the margins the tests leave around a deadline are
// wider than one step.
constexpr float c_FrameDt = 1.0f / 30.0f;

// Gives charts a canvas to hang under and reads their parts back as plain numbers. Positions count
// from the middle of the frame, so a 200 by 100 frame runs from (-100, -50) to (100, 50).
class GraphTest : public screens_testing::ScreensTest {
protected:
    GraphTest() {
        engine::Object& canvas = World.CreateObject("Canvas");
        canvas.AddComponent<engine::UiRect>();
        canvas.AddComponent<engine::Canvas>();
        Canvas = &canvas;
    }

    // Settings go in before anything is drawn, because Init draws the axes once and a later change
    // of ArrowSize has no effect on them. The fixed Width of 3 and PointSize of 12 are the sizes
    // the plotting test expects.
    GraphScript& MakeChart(Vector2 frame, float arrow = 10.0f, float axis = 2.0f, Vector2 offset = Vector2(0.0f)) {
        engine::Object& chart = World.CreateObject("Chart", &Canvas->GetTransform());
        chart.AddComponent<engine::UiRect>().SetSizeDelta(frame);
        GraphScript& graph = chart.AddComponent<GraphScript>();
        graph.ArrowSize = arrow;
        graph.AxisWidth = axis;
        graph.OffsetX = offset.x;
        graph.OffsetY = offset.y;
        graph.Width = 3.0f;
        graph.PointSize = 12.0f;
        return graph;
    }

    // Both pointers are dereferenced unchecked, so the object must exist and carry a UiRect.
    static const engine::UiRect& RectOf(const engine::Object* object) { return *engine::UiRect::Of(*object); }
    static Vector2 Centre(const engine::Object* object) { return RectOf(object).AnchoredPosition(); }
    static Vector2 Size(const engine::Object* object) { return RectOf(object).SizeDelta(); }
    static Vector2 PointAt(const GraphScript& graph, size_t i) { return graph.ListPoints[i]->Position(); }
    // The two ends of a point's line, from its centre, turn and length.
    static void LineEnds(const GraphPointComponent& point, Vector2& a, Vector2& b) {
        const engine::Object* line = point.Line();
        const engine::Vector3 dir = line->GetTransform().LocalRotation() * engine::Vector3(1.0f, 0.0f, 0.0f);
        // For a line from (-90, -30) to (0, 30) the centre is (-45, 0) and half the length along
        // its direction is (45, 30), which gives both ends back. A line of zero length yields its
        // centre twice.
        const Vector2 half = Vector2(dir.x, dir.y) * Size(line).x * 0.5f;
        a = Centre(line) - half;
        b = Centre(line) + half;
    }
    static bool Near(Vector2 a, Vector2 b, float tolerance = 1e-3f) { return glm::length(a - b) <= tolerance; }
    int AliveChildren(const GraphScript& graph, const char* name) const {
        int count = 0;
        // Objects already marked as destroyed can still be listed under the transform, so they are
        // skipped; otherwise a redraw would seem to leave parts behind.
        for (const engine::Transform* child : graph.GetTransform().Children())
            if (!child->GetObject().IsDestroyed() && child->GetObject().Name() == name) ++count;
        return count;
    }
    // Adding 0.5 rounds to the nearest step: 5.8 s is 174 steps, where plain truncation could lose
    // one to float error.
    void RunFor(float seconds) { Step(static_cast<int>(seconds / c_FrameDt + 0.5f), c_FrameDt); }

    // Set in the constructor, before a test body runs, so MakeChart can use it without a check.
    // The object itself is made by World.
    engine::Object* Canvas = nullptr;
};

TEST_F(GraphTest, AxesRunAlongTheLowerAndLeftEdgesWithArrowHeadsAtTheirEnds) {
    GraphScript& graph = MakeChart({100.0f, 50.0f}, 10.0f, 2.0f);
    graph.AxisColor = {0.2f, 0.4f, 0.6f, 1.0f};
    graph.Init();
    // O = (-50, -25); Lx = 100 - 10 - 5 + 1 = 86, Ly = 50 - 10 - 5 + 1 = 36.
    struct Case {
        const engine::Object* Part;
        Vector2 Size, Centre;
        float Turn;
    };
    // The X arrow's centre is half its size in from the corner (50, -25), at (45, -20). The X
    // axis, 86 long around -3, runs from -46 to 40: it ends where the arrow begins and starts half
    // an axis width beyond the Y axis's centre line, which fills the corner. The Y axis does the
    // same from -21 to 15.
    for (const Case& c : {Case{graph.ArrowX(), {10, 10}, {45, -20}, -90.0f}, Case{graph.ArrowY(), {10, 10}, {-45, 20}, 0.0f},
                          Case{graph.AxisX(), {86, 2}, {-3, -20}, 0.0f}, Case{graph.AxisY(), {2, 36}, {-45, -3}, 0.0f}}) {
        ASSERT_NE(c.Part, nullptr);
        SCOPED_TRACE(c.Part->Name());
        EXPECT_TRUE(Near(Size(c.Part), c.Size));
        EXPECT_TRUE(Near(Centre(c.Part), c.Centre));
        // Compared as a difference of angles, since -90 and 270 degrees are the same turn.
        EXPECT_NEAR(engine::Math::DeltaAngle(c.Part->GetTransform().LocalEulerAngles().z, c.Turn), 0.0f, 1e-3f);
        EXPECT_EQ(c.Part->GetComponent<engine::UiImage>()->GetColor(), graph.AxisColor);
    }
    // Once only: a later Init draws nothing again.
    graph.ArrowSize = 30.0f;
    graph.Init();
    EXPECT_TRUE(Near(Size(graph.ArrowX()), {10, 10}));
}

TEST_F(GraphTest, ValuesSpanThePlottingAreaAndEachLineJoinsItsPointToThePreviousOne) {
    // Plotting area: origin (-100, -50) + (10, 20), size (180, 60).
    GraphScript& graph = MakeChart({200.0f, 100.0f}, 10.0f, 2.0f, {10.0f, 20.0f});
    // The offsets are taken off both sides, hence 200 - 2 * 10 = 180 and 100 - 2 * 20 = 60. The
    // lowest value, 10, falls on -30 and the highest, 30, on 30, so 20 lands halfway at 0.
    graph.Curve = {{0, 10}, {1, 30}, {2, 20}};
    graph.Refresh();
    ASSERT_EQ(graph.ListPoints.size(), 3u);
    const std::vector<Vector2> expected{{-90, -30}, {0, 30}, {90, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const GraphPointComponent& point = *graph.ListPoints[i];
        EXPECT_TRUE(Near(Centre(&point.GetObject()), expected[i]));
        EXPECT_TRUE(Near(Size(&point.GetObject()), {12, 12}));
        Vector2 a, b;
        LineEnds(point, a, b);
        // The first point has no predecessor, so its line must start and end on the point itself,
        // with no length.
        const Vector2 previous = expected[i == 0 ? 0 : i - 1];
        // A line may be laid from either end, so both orders of its ends are accepted.
        EXPECT_TRUE((Near(a, expected[i]) && Near(b, previous)) || (Near(b, expected[i]) && Near(a, previous)));
        EXPECT_FLOAT_EQ(Size(point.Line()).y, 3.0f);
        // Lines lie behind their points.
        EXPECT_LT(point.Line()->GetTransform().SiblingIndex(), point.GetObject().GetTransform().SiblingIndex());
    }

    // A flat series lies on the lower edge; a shorter one leaves no stray point or line behind.
    graph.Curve = {{0, 5}, {1, 5}};
    graph.Refresh();
    ASSERT_EQ(graph.ListPoints.size(), 2u);
    EXPECT_TRUE(Near(PointAt(graph, 0), {-90, -30}));
    EXPECT_TRUE(Near(PointAt(graph, 1), {90, -30}));
    // The chart is redrawn from three points to two without a frame between, so the old parts must
    // be gone or marked destroyed as soon as Refresh returns. Two lines are expected because the
    // first point has one as well.
    EXPECT_EQ(AliveChildren(graph, "Point"), 2);
    EXPECT_EQ(AliveChildren(graph, "Line"), 2);
    graph.ClearGraph();
    EXPECT_TRUE(graph.ListPoints.empty());
    EXPECT_EQ(AliveChildren(graph, "Point") + AliveChildren(graph, "Line"), 0);
    EXPECT_EQ(graph.Curve.size(), 2u) << "clearing leaves the values";
}

TEST_F(GraphTest, AnAddedPointGrowsOutOfItsPredecessorAndEasesIntoPlaceInItsColours) {
    GraphScript& graph = MakeChart({200.0f, 100.0f});
    graph.PointsColor = {1, 1, 1, 1};
    graph.SmoothTime = 0.5f;
    graph.Curve = {{0, 0}, {1, 10}};
    graph.Refresh();
    Step(1, c_FrameDt);
    const engine::Color green(0, 1, 0, 1);
    graph.AddPoint({2, 20}, green, green);
    ASSERT_EQ(graph.ListPoints.size(), 3u);
    // Point 1 holds the largest values so far and stands in the corner (100, 50); the new point
    // starts on that same spot, although its own place is further along the range.
    EXPECT_TRUE(Near(PointAt(graph, 2), PointAt(graph, 1)));
    EXPECT_EQ(graph.ListPoints[2]->PointImage()->GetColor(), green);
    EXPECT_EQ(graph.ListPoints[2]->LineImage()->GetColor(), green);
    EXPECT_EQ(graph.ListPoints[1]->PointImage()->GetColor(), graph.PointsColor);

    // As the new point leaves, the range widens and its predecessor leaves the corner too; after a few smoothing
    // times every point has reached its place for the new range.
    RunFor(0.25f);
    // With x now spanning 0 to 2, point 1 heads from x = 100 to x = 0. After half a smoothing time
    // it must be strictly between the two, which rules out both a jump and a standstill.
    EXPECT_GT(PointAt(graph, 1).x, 0.0f);
    EXPECT_LT(PointAt(graph, 1).x, 99.0f);
    RunFor(3.0f);
    // The easing only approaches its target, so the tolerance is wider than the default even after
    // more than six smoothing times. The range is now (0, 0) to (2, 20), which puts the value (1,
    // 10) in the middle.
    for (const auto& [i, place] : std::vector<std::pair<size_t, Vector2>>{{0, {-100, -50}}, {1, {0, 0}}, {2, {100, 50}}})
        EXPECT_TRUE(Near(PointAt(graph, i), place, 0.05f)) << i;
}

TEST_F(GraphTest, IndexedColourChangesOutsideThePointsAreRefused) {
    GraphScript& graph = MakeChart({200.0f, 100.0f});
    graph.Curve = {{0, 0}, {1, 10}};
    graph.Refresh();
    const engine::Color red(1, 0, 0, 1);
    engine::LogCapture capture;
    // Two points make 2 the first index past the end, so this catches a limit that is off by one.
    graph.ChangePointColor(2, red);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Invalid ID (> List.count)"));
    graph.ChangeLineColor(-1, red);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Invalid ID (< 0)"));
    for (const auto& point : graph.ListPoints) {
        EXPECT_NE(point->PointImage()->GetColor(), red);
        EXPECT_NE(point->LineImage()->GetColor(), red);
    }
    // A valid index must recolour that one line and leave its neighbour alone.
    graph.ChangeLineColor(1, red);
    EXPECT_EQ(graph.ListPoints[1]->LineImage()->GetColor(), red);
    EXPECT_NE(graph.ListPoints[0]->LineImage()->GetColor(), red);
}

// Both frames are smaller than their arrows and offsets. Unclamped, a width of 8 would give an X
// axis of 8 - 10 - 5 + 1 = -6 and a plotting width of 8 - 2 * 6 = -4.
TEST_F(GraphTest, AFrameWithNoRoomDrawsEverythingFiniteAndNothingNegative) {
    for (const Vector2 frame : {Vector2(0.0f), Vector2(8.0f, 4.0f)}) {
        SCOPED_TRACE(frame.x);
        GraphScript& graph = MakeChart(frame, 10.0f, 2.0f, {6.0f, 6.0f});
        // Equal values make the vertical range zero, a division to guard against; the point added
        // next widens it, so both cases are drawn.
        graph.Curve = {{0, 3}, {1, 3}};
        graph.Refresh();
        graph.AddPoint({2, 9});
        RunFor(0.5f);
        std::vector<const engine::Object*> parts{graph.ArrowX(), graph.ArrowY(), graph.AxisX(), graph.AxisY()};
        for (const auto& point : graph.ListPoints) {
            parts.push_back(&point->GetObject());
            parts.push_back(point->Line());
        }
        for (const engine::Object* part : parts) {
            const Vector2 size = Size(part), centre = Centre(part);
            EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y)) << part->Name();
            EXPECT_TRUE(std::isfinite(size.x) && size.x >= 0.0f && std::isfinite(size.y) && size.y >= 0.0f)
                << part->Name();
            EXPECT_TRUE(std::isfinite(part->GetTransform().LocalEulerAngles().z)) << part->Name();
        }
    }
}

TEST_F(GraphTest, TheDelayedPointWaitsItsScaledDelayThenSetsTheSmoothingAndRemovesItself) {
    GraphScript& graph = MakeChart({200.0f, 100.0f});
    graph.Curve = {{0, 0}, {1, 10}};
    graph.Refresh();
    auto& adder = graph.GetObject().AddComponent<AddGraphPointWithDelay>();
    RunFor(1.0f);
    EXPECT_EQ(graph.Curve.size(), 2u) << "nothing until armed";
    const engine::Color green(0, 1, 0, 1);
    adder.SetPoint({2, 5}, green, green, 0.2f, 3.0f);
    // The scale halves game time: 5.8 s of steps count as 2.9 s, short of the 3 s delay, and
    // another 0.4 s brings it to 3.1 s.
    engine::Time::SetTimeScale(0.5f);
    RunFor(5.8f);  // 2.9 s of game time
    EXPECT_EQ(graph.Curve.size(), 2u);
    RunFor(0.4f);
    // Put back before the ASSERT, which would leave the test at once on failure and skip the
    // reset.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_EQ(graph.Curve.size(), 3u);
    EXPECT_EQ(graph.Curve.back(), Vector2(2, 5));
    EXPECT_FLOAT_EQ(graph.SmoothTime, 0.2f);
    EXPECT_EQ(graph.ListPoints.back()->PointImage()->GetColor(), green);
    // The component has removed itself by now, so the adder reference must not be used any more.
    EXPECT_EQ(graph.GetComponent<AddGraphPointWithDelay>(), nullptr);
}

TEST_F(GraphTest, TheDefeatWidgetWithoutAChartStillRecordsTheScore) {
    engine::Object& widget = World.CreateObject("Score Chart", &Canvas->GetTransform());
    widget.AddComponent<engine::UiRect>();
    widget.AddComponent<engine::UiGroup>();
    ViewProgressGraph& view = widget.AddComponent<ViewProgressGraph>();
    MyLib::SetStoredList("ScoreHistory", {10, 20, 30});
    view.Show();
    view.AddPointToGraph({1, 1}, engine::Color::White(), engine::Color::White(), 0.5f, 0.0f);
    EXPECT_EQ(view.Graph(), nullptr);
    // The entry added is 0 and not the 1 passed as the point's y, so the recorded score does not
    // come from the point.
    EXPECT_EQ(MyLib::GetStoredList("ScoreHistory"), (std::vector<int>{10, 20, 30, 0}));
    EXPECT_EQ(widget.GetComponent<AddGraphPointWithDelay>(), nullptr);
}

}  // namespace
