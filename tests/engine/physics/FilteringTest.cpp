/*
 * Builds small scenes and checks which colliders meet, by layer matrix, by ignored pair, by query
 * mask and by trigger flag. The tests that simulate drop balls, step the world and read heights:
 * about 0.25 means a ball of that radius rests on a surface at y = 0, a clearly negative height
 * means it fell through. The query tests run no step at all, so they also show that rays and
 * overlaps see the scene as it stands at the call. The matrix loading test works on plain
 * LayerMatrix values and hands one to the world at its end.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

class FilteringTest : public PhysicsTest {
protected:
    // A floor on layer 0 at y = 0 (top face), with balls dropped onto it.
    Object& Floor() {
        // The position is the centre of the box: -0.5 plus half the height of 1 puts the top at 0.
        Object& floor = StaticBox("floor", {0, -0.5f, 0}, {100, 1, 100});
        return floor;
    }
    Object& Dropped(float x, int layer) {
        // The centre starts at 1, so a ball of radius 0.25 has a gap of 0.75 below it. That leaves
        // a few steps in which a test can change the filters before first contact.
        Object& ball = Ball("ball", {x, 1, 0}, 0.25f);
        ball.SetLayer(layer);
        return ball;
    }
    static float Height(const Object& o) { return o.GetTransform().Position().y; }
};

TEST_F(FilteringTest, LayerMatrixDecidesWhatCollidesAndLayersAreReReadAtRunTime) {
    Floor();
    // Set as (8, 0) and read back as (0, 8): the order of the two layers must not matter.
    Physics().SetLayerCollision(8, 0, false);
    EXPECT_FALSE(Physics().LayersCollide(0, 8));
    // The balls stand 5 apart on x, so they meet the floor but not each other.
    Object& ghost = Dropped(0, 8);
    Object& solid = Dropped(5, 9);
    Object& switched = Dropped(10, 9);
    Step(60);
    EXPECT_LT(Height(ghost), -1.0f);
    EXPECT_NEAR(Height(solid), 0.25f, 0.05f);
    EXPECT_NEAR(Height(switched), 0.25f, 0.05f);

    switched.SetLayer(8);  // resting on the floor, then moved to a layer that passes through it
    Step(30);
    // This ball starts its fall from rest at 0.25 and gets half as many steps as the ghost, hence
    // the milder bound.
    EXPECT_LT(Height(switched), -0.5f);
    EXPECT_NEAR(Height(solid), 0.25f, 0.05f);
}

TEST_F(FilteringTest, IgnoreCollisionBetweenTwoCollidersAndUndoIt) {
    Object& floor = Floor();
    auto& floorCollider = *floor.GetComponent<Collider>();
    Object& ignored = Dropped(0, 0);
    Object& kept = Dropped(5, 0);
    Object& forgiven = Dropped(10, 0);
    Physics().IgnoreCollision(*ignored.GetComponent<Collider>(), floorCollider);
    // The arguments are swapped compared with the line above, since an ignored pair has no order.
    Physics().IgnoreCollision(floorCollider, *forgiven.GetComponent<Collider>());
    EXPECT_TRUE(Physics().IsCollisionIgnored(floorCollider, *ignored.GetComponent<Collider>()));
    // Keep this short: the forgiven ball must still be above the floor when its pair is restored,
    // or it could not come to rest on top.
    Step(5);
    Physics().IgnoreCollision(*forgiven.GetComponent<Collider>(), floorCollider, false);
    Step(40);
    EXPECT_LT(Height(ignored), -1.0f);
    EXPECT_NEAR(Height(kept), 0.25f, 0.05f);
    EXPECT_NEAR(Height(forgiven), 0.25f, 0.05f);

    // Ignoring a pair at rest lets it go at once.
    Physics().IgnoreCollision(*kept.GetComponent<Collider>(), floorCollider);
    Step(30);
    EXPECT_LT(Height(kept), -1.0f);
}

TEST_F(FilteringTest, LoadLayerMatrixFromContent) {
    LayerMatrix matrix;
    // Row 0 collides with everything but 8; row 8 (given as booleans) agrees; missing rows collide with all.
    nlohmann::json rows = nlohmann::json::array();
    // Bit n of a row says whether that layer collides with layer n, so row 0 becomes 0xfffffeff.
    rows.push_back(0xffffffffu & ~(1u << 8));
    // Rows are matched to layers by position, so rows 1 to 7 must be filled in for the next one to
    // land at index 8.
    for (int i = 1; i < 8; ++i) rows.push_back(0xffffffffu);
    nlohmann::json row8 = nlohmann::json::array();
    for (int i = 0; i < 32; ++i) row8.push_back(i != 0);
    rows.push_back(row8);
    ASSERT_TRUE(LoadLayerMatrix(rows, matrix));
    EXPECT_FALSE(matrix.Collides(0, 8));
    EXPECT_FALSE(matrix.Collides(8, 0));
    EXPECT_TRUE(matrix.Collides(8, 8));
    EXPECT_TRUE(matrix.Collides(31, 5));

    // Rows that disagree do not collide, and say so.
    {
        LogCapture capture;
        LayerMatrix lopsided;
        // Row 0 accepts layer 1, but row 1 is 0xfffffffe with bit 0 clear. One refusal is enough
        // to keep the pair apart.
        ASSERT_TRUE(LoadLayerMatrix(nlohmann::json::array({0xffffffffu, 0xfffffffeu}), lopsided));
        EXPECT_FALSE(lopsided.Collides(0, 1));
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "disagree"));
    }

    // Bad data is refused whole and leaves the matrix as it was.
    const LayerMatrix before = matrix;
    // In turn: an object instead of an array, a negative mask, 2^32 (one more than 32 bits hold),
    // a boolean row that is too short, a string as a row, and a row array holding the number 2.
    for (const char* bad : {R"({"a": 1})", R"([-1])", R"([4294967296])", R"([[true, false]])", R"(["x"])",
                            R"([[2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]])"}) {
        SCOPED_TRACE(bad);
        // A fresh capture for each input keeps the error count at exactly one per refusal.
        LogCapture capture;
        EXPECT_FALSE(LoadLayerMatrix(nlohmann::json::parse(bad), matrix));
        EXPECT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_EQ(matrix, before);
    }

    Physics().SetLayerMatrix(matrix);
    EXPECT_FALSE(Physics().LayersCollide(8, 0));
}

TEST_F(FilteringTest, RaycastSeesTriggersUnlessToldAndHonoursTheMask) {
    Object& floor = Floor();
    // The zone is 1 high around y = 2, so its top is at 2.5. From y = 5 the ray meets it after 2.5
    // and the floor after 5.
    Object& zone = StaticBox("zone", {0, 2, 0}, {1, 1, 1}, true);
    zone.SetLayer(5);
    const Vector3 from{0, 5, 0};
    const Vector3 down{0, -2, 0};  // need not be normalised

    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast(from, down, hit, 10.0f));
    EXPECT_EQ(hit.Object, &zone);
    EXPECT_EQ(hit.Collider, zone.GetComponent<Collider>());
    EXPECT_EQ(hit.Body, nullptr);
    // The direction has length 2, yet the distance is in world units: 2.5, not 1.25.
    EXPECT_NEAR(hit.Distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.Point.y, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);

    ASSERT_TRUE(Physics().Raycast(from, down, hit, 10.0f, AllLayers, TriggerHits::Ignore));
    EXPECT_EQ(hit.Object, &floor);
    EXPECT_NEAR(hit.Distance, 5.0f, 1e-3f);

    // Triggers are allowed here, but clearing bit 5 leaves the zone's layer out of the mask.
    ASSERT_TRUE(Physics().Raycast(from, down, hit, 10.0f, ~LayerMask{1u << 5}));
    EXPECT_EQ(hit.Object, &floor);
    EXPECT_FALSE(Physics().Raycast(from, down, hit, 10.0f, 1u << 5, TriggerHits::Ignore));
    // The zone's top is 2.5 away, past the limit of 2. The two casts after this show that a zero
    // direction or a negative length hits nothing.
    EXPECT_FALSE(Physics().Raycast(from, down, hit, 2.0f));
    EXPECT_FALSE(Physics().Raycast(from, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics().Raycast(from, {0, -1, 0}, hit, -1.0f));

    std::vector<RaycastHit> hits;
    // Hits come back nearest first, the zone before the floor.
    ASSERT_EQ(Physics().RaycastAll(from, down, hits, 10.0f), 2u);
    EXPECT_EQ(hits[0].Object, &zone);
    EXPECT_EQ(hits[1].Object, &floor);
}

TEST_F(FilteringTest, QueriesSeeCollidersMadeOrMovedThisFrame) {
    Object& wall = StaticBox("wall", {0, 0, 3}, {4, 4, 0.2f});
    RaycastHit hit;
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));  // no step yet
    // The wall is 0.2 thick, so its near face lies 0.1 before its centre: 3 - 0.1 = 2.9, and 5.9
    // after the move.
    EXPECT_NEAR(hit.Distance, 2.9f, 1e-3f);
    wall.GetTransform().SetPosition({0, 0, 6});
    ASSERT_TRUE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.Distance, 5.9f, 1e-3f);
    wall.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(Physics().Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(FilteringTest, OverlapSphereWithMask) {
    Object& near = StaticBox("near", {1, 0, 0}, {1, 1, 1});
    Object& trigger = StaticBox("trigger", {-1, 0, 0}, {1, 1, 1}, true);
    trigger.SetLayer(4);
    StaticBox("far", {5, 0, 0}, {1, 1, 1});
    Object& body = Ball("body", {0, 1, 0}, 0.3f, false);
    std::vector<Collider*> found;
    // The near box and the trigger begin 0.5 from the origin and the ball reaches down to y = 0.7,
    // all within radius 1. The far box begins at x = 4.5.
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 1.0f, found), 3u);
    EXPECT_EQ(std::count(found.begin(), found.end(), body.GetComponent<Collider>()), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), near.GetComponent<Collider>()), 1);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 1.0f, found, 1u << 4), 1u);
    EXPECT_EQ(found[0], trigger.GetComponent<Collider>());
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 1.0f, found, AllLayers, TriggerHits::Ignore), 2u);
    EXPECT_EQ(Physics().OverlapSphere({0, 0, 0}, 0.0f, found), 0u);
}

TEST_F(FilteringTest, StaticTriangleMeshHoldsBodiesAndBadMeshesAreReported) {
    Object& ground = Spawn("ground", {0, 0, 0}, [](Object& o) { o.AddComponent<MeshCollider>(); });
    const std::vector<Vector3> quad = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Both triangles are wound so that their normals point up. They share the diagonal from corner
    // 0 to corner 2, and the ball at x = z = 1 comes down right on that seam.
    const std::vector<uint32_t> triangles = {0, 2, 1, 0, 3, 2};
    ground.GetComponent<MeshCollider>()->SetMesh(quad, triangles);
    Object& ball = Ball("ball", {1, 1, 1}, 0.25f);
    Step(60);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.25f, 0.05f);

    LogCapture capture;
    // The quad has four points, so 3 is the highest valid index and 9 lies outside.
    const std::vector<uint32_t> broken = {0, 2, 9};
    ground.GetComponent<MeshCollider>()->SetMesh(quad, broken);
    Step(30);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "points past"));
    EXPECT_LT(ball.GetTransform().Position().y, 0.0f);  // an empty collider holds nothing up
}

TEST_F(FilteringTest, DebugLinesOutlineColliders) {
    StaticBox("box", {0, 0, 0}, {1, 1, 1});
    std::vector<DebugLine> lines;
    Physics().DebugLines(lines);
    EXPECT_GE(lines.size(), 12u);  // at least a box's edges
    for (const DebugLine& line : lines) {
        // The box reaches 0.5 from its centre; 0.6 leaves a little room around the outline.
        EXPECT_LE(std::abs(line.From.x), 0.6f);
        EXPECT_LE(std::abs(line.To.y), 0.6f);
    }
}
