#include "app/PhysicsDebugView.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class PhysicsDebugViewTest : public testing_support::WorldTest {};

// A box is twelve edges; each becomes one strip of four corners in the box's outline colour, whatever side the
// camera looks from.
TEST_F(PhysicsDebugViewTest, OutlinesEveryColliderEdgeAsAStrip) {
    engine::Object& camera = World.CreateObject("Camera");
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition({3.0f, 4.0f, -10.0f});
    World.CreateObject("Box").AddComponent<engine::BoxCollider>();
    auto& view = World.CreateObject("View").AddComponent<app::PhysicsDebugView>();
    Step(2);

    const auto* filter = view.GetObject().GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->SharedMesh);
    const engine::Mesh& mesh = *filter->SharedMesh;
    EXPECT_EQ(mesh.VertexCount(), 12u * 4u);
    EXPECT_EQ(mesh.Triangles(0).size(), 12u * 12u);
    const engine::Color first = mesh.Colors().front();
    for (const engine::Color& c : mesh.Colors()) EXPECT_EQ(c, first);
    EXPECT_GT(mesh.GetBounds().Size().x, 0.99f) << "the strips run along the box's edges";
}

}  // namespace
