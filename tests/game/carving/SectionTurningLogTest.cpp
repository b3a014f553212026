// The turning log: the pieces a cut leaves, where they sit, how the bark scrolls, and logs that cannot be built.

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/SectionTurningLog.h"
#include "game/carving/TurningLogTextureTiling.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector3;
using Piece = SectionTurningLog::TurningLogSection;

std::shared_ptr<engine::Template> PieceTemplate(const char* name) {
    std::vector<std::string> errors;
    auto t = engine::Template::Parse({{"name", name}}, std::string("test/") + name, &errors);
    EXPECT_TRUE(errors.empty());
    return t;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class SectionTurningLogTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        RegisterCarvingComponents();
    }

    // A 24-unit section at `origin` whose log (radius 2.5, 20 long between offsets of 2) has its axis at the
    // section's height; built as its first frame runs.
    SectionTurningLog& MakeLog(Vector3 origin = Vector3(0.0f), float radius = 2.5f, float startOffset = 2.0f,
                               float endOffset = 2.0f, float lenght = 24.0f) {
        World.BeginBuild();
        engine::Object& o = World.CreateObject("TurningLog");
        o.GetTransform().SetPosition(origin);
        engine::Object& fixed = World.CreateObject("Frame", &o.GetTransform());
        engine::Object& rotating = World.CreateObject("Rotating", &fixed.GetTransform());
        rotating.GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // its y along the frame's z
        SectionTurningLog& log = o.AddComponent<SectionTurningLog>();
        log.Lenght = lenght;
        log.LogRadius = radius;
        log.StartOffset = startOffset;
        log.EndOffset = endOffset;
        log.RotationSpeed = 1440.0f;
        log.RotatingPart = &rotating;
        log.OutCylinder = PieceTemplate("Out");
        log.InCylinder = PieceTemplate("In");
        log.RampCylinderEnterring = PieceTemplate("RampIn");
        log.RampCylinderOutgoing = PieceTemplate("RampOut");
        World.EndBuild();
        Log = &log;
        Fixed = &fixed.GetTransform();
        Rotating = &rotating.GetTransform();
        return log;
    }

    // A dig point at `z` along the log and `r` from its axis, straight above it.
    void Dig(float z, float r) { Log->AddDigPoint(Fixed->TransformPoint({0.0f, r, z})); }

    size_t Pieces() const { return Rotating->ChildCount() + Fixed->ChildCount() - 1; }

    SectionTurningLog* Log = nullptr;
    engine::Transform* Fixed = nullptr;
    engine::Transform* Rotating = nullptr;
};

TEST_F(SectionTurningLogTest, FirstFrameBuildsTheUncutLogPastTheStartOffset) {
    SectionTurningLog& log = MakeLog({1.0f, 3.0f, 10.0f});
    EXPECT_EQ(log.TypeOfSection, SectionType::TURNING_LOG);
    EXPECT_FLOAT_EQ(log.LogLenght, 20.0f);
    EXPECT_FLOAT_EQ(log.GetSpiralFormingFactor(), 6.2831855f * 2.5f);
    Step();
    ASSERT_TRUE(log.IsBuilt());
    ASSERT_TRUE(log.MainLog);
    ExpectNear(log.MainLog.transform()->LocalScale(), {5.0f, 20.0f, 5.0f}, "uncut log");
    ExpectNear(log.MainLog.transform()->Position(), {1.0f, 3.0f, 12.0f}, "log start");
    // No course element: the top of the log above the world origin.
    EXPECT_FLOAT_EQ(log.GetDiggingHeight(), 5.5f);
}

TEST_F(SectionTurningLogTest, ACutLeavesAGapCoreAndRampsAndDeepensAsTheChiselAdvances) {
    SectionTurningLog& log = MakeLog();
    Step();
    Dig(5.0f, 2.2f);  // the chisel spans [4.5, 5.5]
    EXPECT_FALSE(log.NewDigging);
    EXPECT_FLOAT_EQ(log.DugLenght, 5.5f);
    EXPECT_EQ(Pieces(), 5u);  // uncut log, gap, core, entry and front ramp
    ExpectNear(log.MainLog.transform()->LocalPosition(), {0.0f, 5.5f, 0.0f}, "uncut log moves to the front");
    EXPECT_NEAR(log.MainLog.transform()->LocalScale().y, 14.5f, 1e-4f);
    ASSERT_TRUE(log.LastLogSectionIN);
    EXPECT_NEAR(SectionTurningLog::GetLogRadius(log.LastLogSectionIN), 2.2f, 1e-4f);
    ASSERT_TRUE(log.LastRampOutGoing);
    engine::Transform& ramp = *log.LastRampOutGoing.transform();
    EXPECT_EQ(ramp.Parent(), Fixed);  // held still while the cut goes on
    // Turned (180, -90, -90) in the fixed frame: along the log, its right axis up, its forward to the right.
    ExpectNear(ramp.Up(), Fixed->Forward(), "ramp along the log");
    ExpectNear(ramp.Right(), Fixed->Up(), "ramp's right");
    ExpectNear(ramp.Forward(), Fixed->Right(), "ramp's forward");
    ExpectNear(ramp.LocalPosition(), {0.0f, 0.0f, 4.5f}, "ramp at the chisel");

    Dig(5.3f, 2.0f);
    Dig(5.35f, 2.1f);  // shallower: the cut keeps its depth
    EXPECT_EQ(Pieces(), 5u);
    EXPECT_NEAR(log.LastLogSectionIN.transform()->LocalScale().y, 5.85f - 4.5f, 1e-4f);
    EXPECT_NEAR(SectionTurningLog::GetLogRadius(log.LastLogSectionIN), 2.0f, 1e-4f);
    EXPECT_NEAR(ramp.LocalPosition().z, 5.85f - 1.0f, 1e-4f);  // the ramp travels with the chisel's front

    // Lifted off the wood: the ramp joins the spinning log, the next touch starts a new cut.
    Dig(5.4f, 2.6f);
    EXPECT_TRUE(log.NewDigging);
    EXPECT_FALSE(log.LastRampOutGoing);
    EXPECT_EQ(ramp.Parent(), Rotating);
    ExpectNear(ramp.Up(), Fixed->Forward(), "ramp kept its pose");

    // Straight after the last cut there is no gap to fill.
    Dig(6.35f, 2.2f);
    EXPECT_EQ(Pieces(), 8u);
    EXPECT_FLOAT_EQ(log.DugLenght, 6.85f);
}

TEST_F(SectionTurningLogTest, DigPointsOffTheLogEndTheCutAndCutNothing) {
    struct Case {
        const char* what;
        float z, r;
    } cases[] = {
        {"before the log's start", 0.4f, 2.2f},
        {"not touching", 8.0f, 2.5f},
        {"deeper than the smallest radius", 8.0f, 1.1f},
        {"beyond the log's end", 19.8f, 2.2f},
        {"behind the last cut", 4.0f, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionTurningLog& log = MakeLog();
        Step();
        Dig(5.0f, 2.2f);
        const size_t before = Pieces();
        Dig(c.z, c.r);
        EXPECT_TRUE(log.NewDigging);
        EXPECT_FALSE(log.LastRampOutGoing);
        EXPECT_EQ(Pieces(), before);
        EXPECT_FLOAT_EQ(log.DugLenght, 5.5f);
        EXPECT_NEAR(log.MainLog.transform()->LocalPosition().y, 5.5f, 1e-4f);
    }
}

TEST_F(SectionTurningLogTest, SecondConceptCutsWithInvisibleRamps) {
    SectionTurningLog& log = MakeLog();
    log.c_Concept2 = true;
    Step();
    Dig(5.0f, 2.2f);
    ASSERT_TRUE(log.LastRampOutGoing);
    EXPECT_FLOAT_EQ(SectionTurningLog::GetLogRadius(log.LastRampOutGoing), 0.0f);
    EXPECT_FLOAT_EQ(log.LastRampOutGoing.transform()->LocalScale().y, 1.0f);
    EXPECT_NEAR(SectionTurningLog::GetLogRadius(log.LastLogSectionIN), 2.2f, 1e-4f);
}

TEST_F(SectionTurningLogTest, SpinningTurnsTheCutWithTheLogButNotTheFrontRamp) {
    SectionTurningLog& log = MakeLog();
    Step();
    Dig(5.0f, 2.2f);
    const Vector3 rampRight = log.LastRampOutGoing.transform()->Right();
    const Vector3 coreRight = log.LastLogSectionIN.transform()->Right();
    Step(1, 1.0f / 32.0f);  // 45 degrees at 1440 degrees a second
    EXPECT_NEAR(engine::Math::Angle(coreRight, log.LastLogSectionIN.transform()->Right()), 45.0f, 1e-2f);
    ExpectNear(log.LastRampOutGoing.transform()->Right(), rampRight, "front ramp holds still");
    ExpectNear(log.LastLogSectionIN.transform()->LocalPosition(), {0.0f, 4.5f, 0.0f}, "core on the axis");
}

TEST_F(SectionTurningLogTest, BarkScrollsWithThePieceAngleAndDistance) {
    World.BeginBuild();
    engine::Object& rotating = World.CreateObject("Rotating");
    engine::Object& piece = World.CreateObject("Piece", &rotating.GetTransform());
    piece.GetTransform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    piece.GetTransform().SetLocalScale({2.0f, 4.0f, 2.0f});
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    auto bark = std::make_shared<engine::Material>();
    bark->SetMainTextureScale({0.5f, 0.25f});
    renderer.SetSharedMaterials({std::make_shared<engine::Material>(), bark});
    auto& tiling = piece.AddComponent<TurningLogTextureTiling>();
    tiling.MainMaterialID = 1;
    World.EndBuild();

    ASSERT_NE(tiling.MainMaterial, nullptr);
    EXPECT_NE(tiling.MainMaterial, bark);  // its own copy
    EXPECT_EQ(renderer.GetSharedMaterials()[1], tiling.MainMaterial);
    EXPECT_EQ(tiling.MainMaterial->MainTextureScale(), engine::Vector2(0.5f, 1.0f));
    EXPECT_NEAR(tiling.MainMaterial->MainTextureOffset().y, 0.75f, 1e-5f);

    piece.GetTransform().SetParent(nullptr, true);
    rotating.GetTransform().Rotate(Vector3(0, 1, 0), 90.0f);
    tiling.RefreshTexture(&rotating.GetTransform());
    EXPECT_NEAR(std::abs(tiling.MainMaterial->MainTextureOffset().x), 90.0f * 0.5f / 360.0f, 1e-4f);
    EXPECT_EQ(bark->MainTextureOffset(), engine::Vector2(0.0f));  // the shared bark is untouched
}

TEST_F(SectionTurningLogTest, LogsThatCannotBeBuiltWarnAndIgnoreDigPoints) {
    struct Case {
        const char* what;
        float radius, start, end;
    } cases[] = {{"zero radius", 0.0f, 2.0f, 2.0f}, {"offsets fill the section", 2.5f, 12.0f, 12.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture capture;
        SectionTurningLog& log = MakeLog(Vector3(0.0f), c.radius, c.start, c.end);
        Step();
        EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "not built"));
        EXPECT_FALSE(log.IsBuilt());
        Dig(5.0f, 2.2f);
        EXPECT_EQ(Rotating->ChildCount(), 0u);
        EXPECT_FLOAT_EQ(log.DugLenght, 0.0f);
    }
}

TEST_F(SectionTurningLogTest, ALogTooShortForItsRadiusCutsWithoutAnUncutLog) {
    engine::LogCapture capture;
    SectionTurningLog& log = MakeLog(Vector3(0.0f), 25.0f, 0.5f, 0.5f, 2.2f);  // 1.2 long, radius 25
    log.MaxDepth = 1.19f;
    Step();
    EXPECT_FALSE(log.MainLog);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no uncut log"));
    Dig(0.6f, 19.0f);
    EXPECT_TRUE(log.LastLogSectionIN);
    EXPECT_FLOAT_EQ(log.DugLenght, 1.1f);
}

TEST_F(SectionTurningLogTest, AReusedLogComesBackUncutOnKeptPieces) {
    SectionTurningLog& log = MakeLog();
    const engine::Quaternion spin = Rotating->LocalRotation();
    log.ReserveForReuse();
    Step();
    const size_t made = World.FindObjectsOfType<TurningLogTextureTiling>(true).size();
    Dig(5.0f, 2.2f);
    Dig(5.5f, 2.6f);
    Dig(9.0f, 2.0f);
    Step(3);
    EXPECT_EQ(World.FindObjectsOfType<TurningLogTextureTiling>(true).size(), made);  // cuts take kept pieces

    log.ResetForReuse();
    EXPECT_TRUE(log.NewDigging);
    EXPECT_FLOAT_EQ(log.DugLenght, 0.0f);
    EXPECT_FALSE(log.LastLogSectionIN);
    EXPECT_FALSE(log.LastRampOutGoing);
    ASSERT_TRUE(log.MainLog);
    ExpectNear(log.MainLog.transform()->LocalPosition(), {0.0f, 0.0f, 0.0f}, "uncut from the start");
    EXPECT_NEAR(log.MainLog.transform()->LocalScale().y, 20.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(Rotating->LocalRotation(), spin)), 1.0f, 1e-5f);  // spin back at its start
    EXPECT_EQ(Fixed->ChildCount(), 1u);  // no ramp left in the fixed frame
    size_t shown = 0;
    for (engine::Transform* child : Rotating->Children()) shown += child->GetObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1u);
    EXPECT_EQ(World.FindObjectsOfType<TurningLogTextureTiling>(true).size(), made);
}

}  // namespace

// A kept log cut as the chisel cuts it, a dig point a frame at 30 frames a second: its cuts, the ramps moving
// in and out of the fixed frame and the reset after the run allocate nothing, from the first cut on.
TEST_F(SectionTurningLogTest, CutsOnAKeptLogAllocateNothing) {
    SectionTurningLog& log = MakeLog();
    log.ReserveForReuse();
    Step();
    const engine::diagnostics::AllocationScope allocations;
    for (int round = 0; round < 2; ++round) {
        float z = 1.0f;
        for (int cut = 0; cut < SectionTurningLog::c_CutsKept; ++cut) {
            for (int i = 0; i < 20; ++i, z += 0.13f) {
                Dig(z, 2.4f - 0.03f * static_cast<float>(i));
                Step(1, 1.0f / 30.0f);
            }
            Dig(z, 3.0f);  // the finger lifts: off the wood
            Step(1, 1.0f / 30.0f);
            z += 0.5f;
        }
        EXPECT_GT(log.DugLenght, 10.0f);
        log.ResetForReuse();
        Step();
    }
    EXPECT_EQ(allocations.Count(), 0u);
}
