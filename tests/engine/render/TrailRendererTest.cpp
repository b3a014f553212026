/*
 * Moves a trail through the world frame by frame and checks when it adds points, when it drops
 * them and when it removes its object. Step advances 0.02 seconds a frame, so the one-second
 * lifetime set in MakeTrail equals 50 frames.
 */
#include "engine/render/TrailRenderer.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::TrailRenderer;
using engine::Vector3;

class TrailRendererTest : public testing_support::WorldTest {
protected:
    TrailRenderer& MakeTrail() {
        auto& trail = World.CreateObject("Trail").AddComponent<TrailRenderer>();
        trail.Lifetime = 1.0f;
        trail.MinVertexDistance = 0.05f;
        return trail;
    }
    // Steps after each move, so the trail sees each position on the way and not just the last.
    void MoveBy(TrailRenderer& trail, const Vector3& delta, int frames) {
        for (int i = 0; i < frames; ++i) {
            trail.GetTransform().Translate(delta, engine::Space::World);
            Step(1);
        }
    }
};

TEST_F(TrailRendererTest, PointsAreAtLeastTheMinimumDistanceApart) {
    TrailRenderer& trail = MakeTrail();
    Step(1);
    MoveBy(trail, {0.02f, 0, 0}, 20);  // 0.4 units in steps smaller than the spacing
    ASSERT_GE(trail.PositionCount(), 5);
    for (int i = 1; i < trail.PositionCount(); ++i) {
        const float d = glm::distance(trail.GetPosition(i - 1), trail.GetPosition(i));
        EXPECT_GE(d, trail.MinVertexDistance - 1e-5f) << "between points " << i - 1 << " and " << i;
        // A point can overshoot the spacing by less than one step. With steps of 0.02 the points
        // fall 0.06 apart.
        EXPECT_LT(d, trail.MinVertexDistance + 0.02f + 1e-5f);
    }
    // Oldest first: the first point is where the trail started.
    EXPECT_NEAR(trail.GetPosition(0).x, 0.0f, 1e-5f);
}

TEST_F(TrailRendererTest, StandingStillAddsNothing) {
    TrailRenderer& trail = MakeTrail();
    Step(10);
    EXPECT_EQ(trail.PositionCount(), 1);
}

TEST_F(TrailRendererTest, PointsExpireAfterTheTrailTime) {
    TrailRenderer& trail = MakeTrail();
    Step(1);
    MoveBy(trail, {0.1f, 0, 0}, 10);
    const int count = trail.PositionCount();
    trail.Emitting = false;
    // The oldest point is now about 1.1 seconds old, the newest about 0.9.
    Step(45);  // 0.9 s on: the oldest points have gone, the newest not yet
    EXPECT_LT(trail.PositionCount(), count);
    EXPECT_GT(trail.PositionCount(), 0);
    Step(30);
    EXPECT_EQ(trail.PositionCount(), 0);
}

TEST_F(TrailRendererTest, AutodestructRemovesTheObjectOnceFaded) {
    TrailRenderer& trail = MakeTrail();
    trail.Autodestruct = true;
    // The handle turns false once the object is gone, when the trail reference may no longer be
    // used.
    engine::Handle<engine::Object> object(&trail.GetObject());
    Step(1);
    MoveBy(trail, {0.1f, 0, 0}, 5);
    trail.Emitting = false;
    Step(60);
    EXPECT_FALSE(object);
}

}  // namespace
