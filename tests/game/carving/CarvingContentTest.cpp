// The carving content as shipped: every template reads without an error and the pieces work together.

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Texture.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SectionStraight.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/SpiralScrit.h"
#include "game/carving/WoodMeshScript.h"
#include "game/course/PhysicsLayers.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Runs against the real content root instead of files made for the test, so a broken template or
// material fails here.
class CarvingContentTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // The three registrations come before any template is read, because templates name their
        // components by type.
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterCarvingComponents();
        ASSERT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
    }
    // The resources are opened through static calls, so they outlive the fixture unless closed
    // here.
    void TearDown() override { engine::Resources::Close(); }
};

TEST_F(CarvingContentTest, EveryTemplateReads) {
    const auto names = engine::Resources::List("Templates/Carving");
    // Guards the loop below: an empty or misplaced folder would otherwise pass without reading
    // anything.
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        const std::string json[] = {".json"};
        const auto* file = engine::Resources::Index().Find(name, json);
        ASSERT_NE(file, nullptr) << name;
        std::vector<std::string> errors;
        // Load fills the list with what it could not read; the first entry goes into the failure
        // message, and the check for an empty list keeps the message itself from reading past its
        // end.
        EXPECT_NE(engine::Template::Load(*file, &errors), nullptr) << name << ": " << (errors.empty() ? "" : errors[0]);
    }
}

TEST_F(CarvingContentTest, WoodMaterialsRepeatTheirTextures) {
    for (const char* name : {"Materials/Carving/WoodInner", "Materials/Carving/WoodOuter",
                             "Materials/Carving/BonusInner", "Materials/Carving/FinishInner"}) {
        auto material = engine::Resources::Load<engine::Material>(name);
        ASSERT_NE(material, nullptr) << name;
        // Asserted, not expected, because the next line goes through the texture pointer.
        ASSERT_NE(material->MainTexture(), nullptr) << name;
        EXPECT_EQ(material->MainTexture()->Wrap(), engine::TextureWrap::Repeat) << name;
    }
}

TEST_F(CarvingContentTest, SectionsBuildAndDig) {
    for (const char* name : {"Templates/Carving/SectionTrunk", "Templates/Carving/SectionBonus",
                             "Templates/Carving/SectionFinish"}) {
        // A new capture for each section, so that an error is counted against the name that caused
        // it.
        engine::LogCapture capture(engine::LogLevel::Warning);
        engine::Object* object = engine::Instantiate(engine::Resources::Load<engine::Template>(name));
        ASSERT_NE(object, nullptr) << name;
        auto* section = object->GetComponent<SectionStraight>();
        ASSERT_NE(section, nullptr);
        section->Init(2);
        section->AddStartExtremity();
        section->AddEndExtremity();
        // The points run along z from 1.0 to 1.0 + 0.2 * 99 = 20.8. The dug length expected below
        // is that last z, not the 19.8 between the first and last points: the trench counts from
        // the section's start.
        for (int i = 0; i < 100; ++i) section->AddDigPoint({0.0f, -0.3f, 1.0f + 0.2f * static_cast<float>(i)});
        const DugWaveScript& wave = *section->DugWave.Get();
        EXPECT_NEAR(wave.DugLenght(), 20.8f, 1e-3f);
        // The trench draws the dug wood with the section's inner material.
        const auto* renderer = wave.GetComponent<engine::MeshRenderer>();
        // The size is asserted first because the next line indexes the list. Slot 0 goes with
        // submesh 0, whose triangles are checked after it.
        ASSERT_EQ(renderer->GetSharedMaterials().size(), 2u);
        EXPECT_EQ(renderer->GetSharedMaterials()[0], section->Material_IN);
        EXPECT_FALSE(wave.GetMesh()->Triangles(0).empty());
        // Every piece has its mesh.
        for (const auto* piece : object->GetComponentsInChildren<WoodMeshScript>())
            EXPECT_NE(piece->GetMesh(), nullptr);
        // The capture takes warnings too, but only errors fail the test.
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0) << name;
        World.Destroy(object);
    }
}

TEST_F(CarvingContentTest, ShavingCurlsFromItsTemplate) {
    engine::Object* object = engine::Instantiate(engine::Resources::Load<engine::Template>("Templates/Carving/Spiral"));
    ASSERT_NE(object, nullptr);
    auto* spiral = object->GetComponent<SpiralScrit>();
    ASSERT_NE(spiral, nullptr);
    EXPECT_TRUE(spiral->IsHeld());
    // Taken before any wood is added and kept as the base for the comparison at 3600 degrees, ten
    // turns on.
    const float start = spiral->GetRadius(0.0f);
    EXPECT_GT(start, 0.2f);
    EXPECT_GT(spiral->GetRadius(3600.0f), start);  // the curl opens as it grows
    // 120 portions of 0.2 make 24 units of shaving. The half unit of tolerance below leaves room
    // for the way the curl measures its length, and the angle must have passed one full turn.
    for (int i = 0; i < 120; ++i) spiral->AddToSpiral(0.2f, 1.0f, 0.3f);
    EXPECT_NEAR(spiral->GetTotalLenght(), 24.0f, 0.5f);
    EXPECT_GT(spiral->Angle, 360.0f);
    EXPECT_GT(spiral->SpiralMeshComponent->GetMesh()->VertexCount(), 16u);
}

TEST_F(CarvingContentTest, TheHeldShavingIsOnTheLayerThatIgnoresTheChisel) {
    const auto spiral = engine::Resources::Load<engine::Template>("Templates/Carving/Spiral");
    ASSERT_NE(spiral, nullptr);
    engine::Object* held = engine::Instantiate(spiral);
    ASSERT_NE(held, nullptr);
    // The layer comes from the template alone: nothing in the test sets it, so editing the
    // template can break the pairing with the matrix below.
    EXPECT_EQ(held->Layer(), PhysicsLayers::c_HeldSpiral);
    const auto chisel = engine::Resources::LoadJson("Templates/Chisel/Chisel");
    ASSERT_TRUE(chisel);
    // A chisel file without a layer reads as 0, the default layer.
    EXPECT_EQ(chisel->value("layer", 0), PhysicsLayers::c_Chisel);

    // The shipped matrix: the held shaving rides through the chisel carrying it; on the default layer it would
    // hit it.
    const auto json = engine::Resources::LoadJson(PhysicsLayers::c_MatrixResource);
    ASSERT_TRUE(json);
    engine::LayerMatrix matrix;
    ASSERT_TRUE(engine::LoadLayerMatrix(*json, matrix));
    EXPECT_FALSE(matrix.Collides(PhysicsLayers::c_HeldSpiral, PhysicsLayers::c_Chisel));
    // The counter-check: layer 0 does meet the chisel, so the result above comes from the held
    // layer's own entry and not from a matrix in which the chisel meets nothing.
    EXPECT_TRUE(matrix.Collides(0, PhysicsLayers::c_Chisel));
    // Once thrown, a shaving changes layer, and both of those layers must spare the chisel as
    // well.
    for (int thrown : {SpiralScrit::c_ThrownLayer, SpiralScrit::c_BigThrownLayer})
        EXPECT_FALSE(matrix.Collides(thrown, PhysicsLayers::c_Chisel)) << thrown;
}

}  // namespace
