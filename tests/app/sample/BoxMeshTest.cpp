/*
 * Recolours a box after copying it and checks that the copy keeps its own colour: the box gets its
 * mesh and renderer as the component is added, Instantiate makes the copy, and one step runs
 * before the two materials are compared.
 */
#include "app/sample/BoxMesh.h"
#include "app/sample/SampleComponents.h"
#include "engine/content/Instantiate.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class BoxMeshObjectTest : public testing_support::WorldTest {
protected:
    BoxMeshObjectTest() {
        engine::RegisterRenderComponents();
        app::RegisterSampleComponents();
    }
};

TEST_F(BoxMeshObjectTest, EachBoxAndEachCopyRecoloursOnlyItself) {
    engine::Object& object = World.CreateObject("Box");
    auto& box = object.AddComponent<app::BoxMesh>();
    auto* renderer = object.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->DrawnMesh(), nullptr);
    // Six faces with four vertices each, 6 x 4 = 24; with corners shared between faces there would
    // be 8.
    EXPECT_EQ(renderer->DrawnMesh()->VertexCount(), 24u);

    engine::Object* copy = engine::Instantiate(object);
    ASSERT_NE(copy, nullptr);
    Step();
    const auto copyMaterial = copy->GetComponent<engine::MeshRenderer>()->GetSharedMaterial();
    // Were this one material, the colour set below on the source would show on the copy too.
    ASSERT_NE(copyMaterial, renderer->GetSharedMaterial());

    box.SetColor(engine::Color(1, 0, 0));
    EXPECT_EQ(renderer->GetSharedMaterial()->GetColor(), engine::Color(1, 0, 0));
    EXPECT_EQ(copyMaterial->GetColor(), engine::Color(0.8f, 0.8f, 0.8f));
}

}  // namespace
