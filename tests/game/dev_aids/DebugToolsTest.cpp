// The debug-build stand-ins for editor tools: the transform multiplier's two operations, the turning-log
// preview's markers (and its absence outside debug builds with --physics-debug), the chisel's wire sphere, and
// the package store's records read from JSON.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SectionTurningLog.h"
#include "game/dev_aids/DebugDrawing.h"
#include "game/dev_aids/DeveloperBuild.h"
#include "game/dev_aids/PackageStoreRecords.h"
#include "game/dev_aids/ShowTurningLogInEditor.h"
#include "game/dev_aids/TransformMultiplier.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

class DebugToolsTest : public testing_support::WorldTest {
protected:
    // The physics-debug switch is not tied to a world, so it would outlive the test that set it.
    // The preview test ends its loop with the switch on; turning it off here keeps the tests
    // independent of their order.
    ~DebugToolsTest() override { DevAids::SetPhysicsDebug(false); }
};

TEST_F(DebugToolsTest, TransformMultiplierMultipliesOrAddsComponentByComponent) {
    engine::Object& object = World.CreateObject("Laid out");
    object.GetTransform().SetLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    object.GetTransform().SetLocalScale(Vector3(1.0f, 2.0f, 4.0f));
    object.GetTransform().SetLocalEulerAngles(Vector3(10.0f, 20.0f, 0.0f));
    auto& tool = object.AddComponent<TransformMultiplier>();
    // The same nine numbers serve first as factors and then as amounts to add.
    tool.m_PosX = 2.0f, tool.m_PosY = 0.5f, tool.m_PosZ = -1.0f;
    tool.m_ScaleX = 3.0f, tool.m_ScaleY = 1.0f, tool.m_ScaleZ = 0.5f;
    tool.m_RotX = 2.0f, tool.m_RotY = 1.5f, tool.m_RotZ = 1.0f;
    tool.ApplyPositionMult();
    const engine::Transform& t = object.GetTransform();
    // Position is 1 * 2, 2 * 0.5 and 3 * -1; scale is 1 * 3, 2 * 1 and 4 * 0.5. These products are
    // exact in floating point, so they are compared exactly, while the angles get a tolerance.
    EXPECT_EQ(t.LocalPosition(), Vector3(2.0f, 1.0f, -3.0f));
    EXPECT_EQ(t.LocalScale(), Vector3(3.0f, 2.0f, 2.0f));
    EXPECT_NEAR(t.LocalEulerAngles().x, 20.0f, 1e-3f);
    EXPECT_NEAR(t.LocalEulerAngles().y, 30.0f, 1e-3f);
    // The add starts from the multiplied values, not from the original layout: x goes 1, 2, 4 in
    // position and 10, 20, 22 in rotation. The reference t follows the live transform, so it shows
    // both operations.
    tool.ApplyPositionAdd();
    EXPECT_EQ(t.LocalPosition(), Vector3(4.0f, 1.5f, -4.0f));
    EXPECT_EQ(t.LocalScale(), Vector3(6.0f, 3.0f, 2.5f));
    EXPECT_NEAR(t.LocalEulerAngles().x, 22.0f, 1e-3f);
}

TEST_F(DebugToolsTest, TurningLogPreviewSizesItsMarkersFromTheLog) {
    engine::Object& logObject = World.CreateObject("Log");
    auto& log = logObject.AddComponent<SectionTurningLog>();
    log.LogRadius = 1.5f, log.Lenght = 20.0f, log.StartOffset = 2.0f, log.EndOffset = 3.0f;
    // A radius of 1.5 gives each marker a width of 3 in x and z. The offsets 2 and 3 are the
    // heights of the end markers and leave 20 - 2 - 3 = 15 for the main one, which begins at 2;
    // the end marker begins at 2 + 15 = 17.
    const TurningLogPreview shown = TurningLogPreview::Of(log, true, true);
    EXPECT_EQ(shown.StartScale, Vector3(3.0f, 2.0f, 3.0f));
    EXPECT_EQ(shown.MainScale, Vector3(3.0f, 15.0f, 3.0f));
    EXPECT_EQ(shown.MainPosition, Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(shown.EndScale, Vector3(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(shown.EndPosition, Vector3(0.0f, 17.0f, 0.0f));
    // The two flags switch the start and end markers. A hidden marker is given zero scale.
    const TurningLogPreview hidden = TurningLogPreview::Of(log, false, false);
    EXPECT_EQ(hidden.StartScale, Vector3(0.0f));
    EXPECT_EQ(hidden.EndScale, Vector3(0.0f));
}

TEST_F(DebugToolsTest, TurningLogPreviewLivesOnlyInADebugBuildWithPhysicsDebug) {
    for (bool physicsDebug : {false, true}) {
        DevAids::SetPhysicsDebug(physicsDebug);
        engine::Object& preview = World.CreateObject("Preview");
        // The step may destroy the object, so a handle is kept: it can be asked afterwards whether
        // the object still exists, where a plain reference would dangle.
        engine::Handle<engine::Object> kept = &preview;
        preview.AddComponent<ShowTurningLogInEditor>();
        Step();
        // Both conditions are needed for the preview to survive, so a build without developer aids
        // must remove it on both passes of the loop.
        EXPECT_EQ(kept.Get() != nullptr, DevAids::c_DeveloperBuild && physicsDebug) << physicsDebug;
    }
}

TEST_F(DebugToolsTest, PhysicsDebugAddsTheChiselsWireSphereInDebugBuildsOnly) {
    engine::Object& chisel = World.CreateObject("Chisel");
    chisel.SetActive(false);
    chisel.AddComponent<ChiselScript>();
    chisel.SetActive(true);
    chisel.GetTransform().SetPosition(Vector3(0.0f, 0.0f, 10.0f));
    std::vector<engine::DebugLine> lines;
    DevAids::AppendDebugLines(World, lines);
    // Without developer aids nothing may be appended, and there is no sphere left to measure.
    if (!DevAids::c_DeveloperBuild) {
        EXPECT_TRUE(lines.empty());
        return;
    }
    // The loop below would pass without checking anything if the list were empty, so the test
    // stops here in that case.
    ASSERT_FALSE(lines.empty());
    // Every point of the sphere is 2 from its centre, 2.5 behind and 2 above the chisel.
    const Vector3 centre(0.0f, 2.0f, 7.5f);
    for (const engine::DebugLine& line : lines) EXPECT_NEAR(glm::length(line.From - centre), 2.0f, 1e-4f);
}

TEST(PackageStoreRecords, ReadAContentReplyAndKeepDefaultsForWrongTypes) {
    PackageStore::Content content;
    engine::JsonErrors errors;
    // Three values have the wrong type: text for a number, null for text and a number for text.
    // The unlisted "extra" key adds no error of its own.
    const bool clean = engine::ParseRecord(R"({"name": "Toasts", "path": "Packages/Toasts", "size": "big", "type": "dir",
        "download_url": null, "_links": {"self": "https://example.invalid/self", "git": 7}, "extra": true})",
                                   content, &errors, "Content");
    // A false result does not mean an empty record: the fields that did match are filled in, and
    // the others keep their defaults.
    EXPECT_FALSE(clean);
    EXPECT_EQ(content.name, "Toasts");
    EXPECT_EQ(content.type, "dir");
    EXPECT_EQ(content.size, 0);
    EXPECT_EQ(content._links.self, "https://example.invalid/self");
    EXPECT_EQ(content._links.git, "");
    EXPECT_EQ(errors.size(), 3u);  // size, the null download_url and _links.git

    PackageStore::Releases releases;
    // This reply has no type errors, so the parse must succeed. It checks records nested in arrays
    // two levels deep, each with a record of its own inside.
    ASSERT_TRUE(engine::ParseRecord(R"({"releases": [{"tag_name": "1.2.0", "author": {"login": "studio", "site_admin": false},
        "assets": [{"name": "pack.zip", "size": 2048, "uploader": {"login": "studio", "id": 9}}]}]})", releases));
    ASSERT_EQ(releases.releases.size(), 1u);
    EXPECT_EQ(releases.releases[0].author.login, "studio");
    ASSERT_EQ(releases.releases[0].assets.size(), 1u);
    EXPECT_EQ(releases.releases[0].assets[0].uploader.id, 9);
}

}  // namespace
