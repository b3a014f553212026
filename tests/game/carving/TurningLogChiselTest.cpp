// The chisel on a turning log: a held chisel cuts it, and reaching the log's end throws the shaving, leaves
// the turning-log gameplay and keeps the chisel from pressing until it is past the end.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/core/Log.h"
#include "game/carving/SectionTurningLog.h"

namespace chisel_testing {
namespace {

// Lays the log element between two plain trunks, so the chisel has ground before the log to
// approach on and ground after it to leave onto.
class TurningLogChiselTest : public ChiselTest {
protected:
    TurningLogChiselTest() {
        // The log's JSON names this template four times by path, so it is written and the content
        // reopened before the element is parsed.
        Write("Templates/Test/LogPiece.json", {{"name", "LogPiece"}});
        ReopenContent();
        nlohmann::json log{{"type", "SectionTurningLog"},
                           {"Lenght", 24},
                           {"LogRadius", 2.5},
                           {"StartOffset", 2},
                           {"EndOffset", 2},
                           {"RotatingPart", {{"ref", "Log/Frame/Rotating"}}},
                           {"OutCylinder", "Templates/Test/LogPiece"},
                           {"InCylinder", "Templates/Test/LogPiece"},
                           {"RampCylinderEnterring", "Templates/Test/LogPiece"},
                           {"RampCylinderOutgoing", "Templates/Test/LogPiece"}};
        nlohmann::json rotating{{"name", "Rotating"}, {"transform", {{"euler", {90, 0, 0}}}}};
        nlohmann::json frame{{"name", "Frame"}, {"transform", {{"position", {0, -2.5, 0}}}}, {"children", {rotating}}};
        auto element = engine::Template::Parse(
            {{"name", "TurningLog"},
             {"components", {{{"type", "PathElementScript"}, {"ElementTypes", {17}}}}},
             {"children",
              {{{"name", "MarkerStart"}},
               {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}},
               {{"name", "Log"}, {"components", {log}}, {"children", {frame}}}}}},
            "Templates/Test/TurningLog.json");
        Lay(Element("Trunk", {{}}));
        LogElement = Lay(element);
        Lay(Element("Trunk", {{}}));
    }

    // Dereferenced unchecked, so it needs the element laid by the constructor.
    SectionTurningLog& Log() { return *LogElement->GetComponentInChildren<SectionTurningLog>(); }

    PathElementScript* LogElement = nullptr;
};

TEST_F(TurningLogChiselTest, AHeldChiselCutsTheLogAndIsThrownOffAtItsEnd) {
    MakeChisel(1.0f, ChiselJson(), 1.0f / 30.0f);
    ASSERT_TRUE(Log().IsBuilt());
    // The 2 is StartOffset: cutting distances are counted from there, not from the log's own
    // origin.
    const float logStart = Log().GetTransform().Position().z + 2.0f;
    // Bounded at 600 frames, 20 s of game time, so a chisel that never arrives fails the later
    // checks instead of hanging the run.
    for (int i = 0; i < 600 && BodyZ() < logStart + 1.0f; ++i) {
        Chisel->RequestMoveDown();
        Step(1, 1.0f / 30.0f);
    }
    // Set by hand once the chisel is 1 unit into the cut, so a later reading of DEFAULT means that
    // the log has ended the gameplay.
    Gameplay->ChangeGameplay(GameplayType::TURNING_LOG);
    SpiralScrit* shaving = nullptr;
    float lockAtEnd = 0.0f;
    for (int i = 0; i < 600 && BodyZ() < logStart + 21.0f; ++i) {
        Chisel->RequestMoveDown();
        Step(1, 1.0f / 30.0f);
        // The first shaving is remembered because CurrentSpiral is empty once it has been thrown,
        // and its parent is still to be checked.
        if (!shaving) shaving = Chisel->CurrentSpiral.Get();
        // Keeps the first non-zero lock seen after the gameplay ends; later frames cannot replace
        // it with a value that has already run down.
        if (Gameplay->CurrentGameplay() == GameplayType::DEFAULT && lockAtEnd == 0.0f)
            lockAtEnd = Chisel->TimerLockChiselUp;
    }
    ASSERT_NE(shaving, nullptr);
    EXPECT_GT(Log().DugLenght, 15.0f);  // cut along most of its length
    EXPECT_EQ(Chisel->CurrentSpiral.Get(), nullptr);
    EXPECT_EQ(shaving->GetTransform().Parent(), nullptr);  // thrown
    EXPECT_EQ(Gameplay->CurrentGameplay(), GameplayType::DEFAULT);
    EXPECT_GT(lockAtEnd, 0.0f);
    EXPECT_LE(lockAtEnd, 2.0f / Chisel->GetSpeed() + 1e-4f);  // EndOffset / Speed
}

TEST_F(TurningLogChiselTest, AStoppedChiselAtTheEndIsLockedForAFiniteTime) {
    MakeChisel(1.0f);
    Step();
    Chisel->StopMoving = true;
    // With no speed, EndOffset / Speed would have no finite value; the expected lock divides by
    // c_MinimumSpeed instead.
    Chisel->Speed = 0.0f;
    // Must exist before the dig point is added, or the warning would go by uncaught.
    engine::LogCapture capture;
    engine::Transform& frame = *Log().RotatingPart->GetTransform().Parent();
    // Height 2.2 lies inside the 2.5 radius, and 19.9 is just short of the 20 units left between
    // the offsets (24 - 2 - 2).
    Log().AddDigPoint(frame.TransformPoint({0.0f, 2.2f, 19.9f}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "press lock"));
    EXPECT_FLOAT_EQ(Chisel->TimerLockChiselUp, 2.0f / ChiselScript::c_MinimumSpeed);
}

}  // namespace
}  // namespace chisel_testing
