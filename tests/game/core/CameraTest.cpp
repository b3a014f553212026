/*
 * Checks how the game camera follows a target, shakes and keeps its horizontal field of view. A
 * fixture builds the three-level rig once, and the follow and shake tests drive it through Track
 * and ShakeCamera, stepping the world and reading where the rig or the holder ends up. Following
 * moves the outermost object while shaking moves the holder inside it, so the two can be measured
 * apart. The field of view tests need no rig: they compare the static formula and the component's
 * result on a bare camera with the same expected angles.
 */
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Camera/HorizontalFieldOfViewScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "tests/game/core/GameTestSupport.h"

#include <cmath>
#include <set>

namespace {

using engine::Vector3;
using game_testing::GameTest;

// The rig of the scene "Main": follow rig -> shake holder -> camera.
class CameraTest : public GameTest {
protected:
    // The hierarchy and the holder's offset must be in place before Init, which looks the rig up
    // through the camera's parents and records the holder's rest position.
    CameraTest() {
        engine::Object& rig = World.CreateObject("Camera Rig");
        engine::Object& holder = World.CreateObject("Shake Holder", &rig.GetTransform());
        holder.GetTransform().SetLocalPosition({0, 1, 0});
        engine::Object& camera = World.CreateObject("Main Camera", &holder.GetTransform());
        camera.AddComponent<engine::Camera>();
        Camera = &camera.AddComponent<CameraScript>();
        Rig = &rig.GetTransform();
        Holder = &holder.GetTransform();
        Camera->Init();
        Target = &World.CreateObject("Target").GetTransform();
    }

    CameraScript* Camera = nullptr;
    engine::Transform* Rig = nullptr;
    engine::Transform* Holder = nullptr;
    engine::Transform* Target = nullptr;
};

TEST_F(CameraTest, TheRigIsFoundThroughTheCamerasParents) {
    EXPECT_EQ(Camera->ShakeHolder(), Holder);
    EXPECT_EQ(Camera->FollowRig(), Rig);
    EXPECT_EQ(Camera->VibrationHolderInitPos, Vector3(0, 1, 0));
    EXPECT_TRUE(Camera->FollowAllowed);
    EXPECT_EQ(CameraScript::MainCameraTransform(), &Camera->GetTransform());
}

// One blend of the smoothing time: from From to To over Transition seconds, read after Elapsed
// seconds.
struct BlendCase {
    float From;
    float To;
    float Transition;
    float Elapsed;
    float Expected;
};

class SmoothingBlendTest : public CameraTest, public testing::WithParamInterface<BlendCase> {};

TEST_P(SmoothingBlendTest, TheSmoothingTimeRunsFromTheOldValueToTheNew) {
    const BlendCase& c = GetParam();
    // A transition of 0 applies From at once, giving the second call a known value to start its
    // blend from.
    Camera->Track(Target, c.From, 0.0f);
    Camera->Track(Target, c.To, c.Transition);
    // Rounded rather than truncated, since the quotient can fall just below a whole number and
    // lose a frame.
    Step(static_cast<int>(std::lround(c.Elapsed / c_Dt)));
    EXPECT_NEAR(Camera->SmoothTimeTracking, c.Expected, 1e-4f);
}

// The blend is linear: 0.5 to 0 over 2 s stands at 0.25 after 1 s. The cases also cover the
// untouched start, a time past the end, which holds the final value, a rising blend, and a zero
// transition that takes effect without any step.
INSTANTIATE_TEST_SUITE_P(Blends, SmoothingBlendTest,
                         testing::Values(BlendCase{0.5f, 0.0f, 2.0f, 0.0f, 0.5f}, BlendCase{0.5f, 0.0f, 2.0f, 1.0f, 0.25f},
                                         BlendCase{0.5f, 0.0f, 2.0f, 2.0f, 0.0f}, BlendCase{0.5f, 0.0f, 2.0f, 3.0f, 0.0f},
                                         BlendCase{0.0f, 0.5f, 3.0f, 1.5f, 0.25f},
                                         BlendCase{0.5f, 0.25f, 0.0f, 0.0f, 0.25f}));

TEST_F(CameraTest, TheRigFollowsTheTargetsOffsetPointOnlyWhileAllowed) {
    Target->SetPosition({0, 0, 10});
    Target->SetEulerAngles({0, 90, 0});
    // The offset is in the target's own space: turned 90 degrees about y, 2 along z becomes 2
    // along x, so the rig belongs at (2, 0, 10).
    Camera->Track(Target, Vector3(0, 0, 2), 0.0f, 0.0f);  // 2 ahead of the target, turned to +x
    Step();
    EXPECT_NEAR(glm::length(Rig->Position() - Vector3(2, 0, 10)), 0.0f, 1e-3f);

    // Tracking stays set while following is barred, so the rig keeps z = 10 although its target
    // has gone to 50.
    Camera->FollowAllowed = false;
    Target->SetPosition({0, 0, 50});
    Step(5);
    EXPECT_NEAR(Rig->Position().z, 10.0f, 1e-3f);

    GameStateManager& states = Make<GameStateManager>("States");
    // Entering PLAY allows following again; with no smoothing, a single step closes the whole gap.
    states.ChangeState(GameState::PLAY);
    EXPECT_TRUE(Camera->FollowAllowed);
    Step();
    EXPECT_NEAR(Rig->Position().z, 50.0f, 1e-2f);

    // Unlike barring, this drops the target: the rig keeps its last place when the target moves on
    // to 80.
    Camera->StopTracking();
    Target->SetPosition({0, 0, 80});
    Step();
    EXPECT_NEAR(Rig->Position().z, 50.0f, 1e-2f);
}

TEST_F(CameraTest, SmoothedFollowLagsThenArrives) {
    Camera->Track(Target, 0.5f, 0.0f);
    Target->SetPosition({0, 0, 10});
    Step();
    EXPECT_GT(Rig->Position().z, 0.0f);
    // One step of a 0.5 s smoothing must cover less than half of the 10 units; the 200 steps that
    // follow let it arrive.
    EXPECT_LT(Rig->Position().z, 5.0f);
    Step(200);
    EXPECT_NEAR(Rig->Position().z, 10.0f, 1e-2f);
}

TEST_F(CameraTest, AShakeDrawsNewOffsetsAtItsFrequencyThenSettles) {
    // At 20 draws a second, half a second gives about 10 different aims, one for every five
    // frames. The bounds of 8 and 11 leave room for a draw falling on either edge.
    Camera->ShakeCamera(0.5f, 1.0f, 20.0f, 0.05f);
    std::set<std::tuple<float, float, float>> offsets;
    float furthest = 0.0f;
    for (int i = 0; i < 50; ++i) {  // the shaking half second, 0.01 s a frame
        World.Frame(0.01f);
        const Vector3 aim = Camera->PosCibleVibrations;
        offsets.insert({aim.x, aim.y, aim.z});
        EXPECT_LE(std::abs(aim.x), 1.0f);
        // Measured from the holder's rest position (0, 1, 0), not from the origin, so an unshaken
        // camera scores 0.
        furthest = std::max(furthest, glm::length(Holder->LocalPosition() - Vector3(0, 1, 0)));
    }
    EXPECT_GE(offsets.size(), 8u);
    EXPECT_LE(offsets.size(), 11u);
    EXPECT_GT(furthest, 0.05f);
    for (int i = 0; i < 110; ++i) World.Frame(0.01f);  // the settling second, and a little more
    EXPECT_EQ(Camera->PosCibleVibrations, Vector3(0.0f));
    EXPECT_LE(Camera->TimerVibrations, 0.0f);
    EXPECT_NEAR(glm::length(Holder->LocalPosition() - Vector3(0, 1, 0)), 0.0f, 1e-3f);
}

// ---- Horizontal field of view ----

struct FieldCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* Name;
    float Aspect;
    float Horizontal;
    // Lower limit on the resulting vertical angle, in degrees; 0 leaves the result unlimited.
    float MinVertical;
    float Zoom;
    float Expected;
};

class FieldOfViewTest : public GameTest, public testing::WithParamInterface<FieldCase> {};

TEST_P(FieldOfViewTest, KeepsTheHorizontalFieldWhateverTheAspect) {
    const FieldCase& c = GetParam();
    // The formula is checked by itself first, then through the component, so a failure shows which
    // of the two is off.
    EXPECT_NEAR(HorizontalFieldOfViewScript::VerticalFieldOfView(c.Horizontal, c.Aspect, c.MinVertical, c.Zoom),
                c.Expected, 0.01f);

    engine::Object& object = World.CreateObject("Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.SetAspect(c.Aspect);
    auto& field = object.AddComponent<HorizontalFieldOfViewScript>();
    field.HorizontalFieldOfView = c.Horizontal;
    field.MinVerticalFielOfView = c.MinVertical;
    // Starting CurrentZoom at the target leaves nothing to smooth, so one step gives the final
    // angle.
    field.Zoom = field.CurrentZoom = c.Zoom;
    Step();
    EXPECT_NEAR(camera.FieldOfView, c.Expected, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Aspects, FieldOfViewTest,
                         testing::Values(FieldCase{"Landscape16by9", 16.0f / 9.0f, 60.0f, 0.0f, 1.0f, 35.98f},
                                         FieldCase{"Square", 1.0f, 60.0f, 0.0f, 1.0f, 60.0f},
                                         FieldCase{"Portrait9by16", 9.0f / 16.0f, 60.0f, 0.0f, 1.0f, 91.49f},
                                         FieldCase{"MinimumWins", 16.0f / 9.0f, 60.0f, 40.0f, 1.0f, 40.0f},
                                         FieldCase{"Zoomed", 16.0f / 9.0f, 60.0f, 0.0f, 2.0f, 17.99f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GameTest, TheFieldFollowsASmoothedZoomAndIsLeftAloneWhenNothingChanges) {
    engine::Object& object = World.CreateObject("Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.SetAspect(1.0f);
    auto& field = object.AddComponent<HorizontalFieldOfViewScript>();
    field.HorizontalFieldOfView = 60.0f;
    field.ZoomSmoothTime = 0.2f;
    Step();
    EXPECT_NEAR(camera.FieldOfView, 60.0f, 0.01f);

    // A value the component would not compute serves as a marker: if it survives the step, nothing
    // was written.
    camera.FieldOfView = 99.0f;  // nothing changed since: not recomputed
    Step();
    EXPECT_EQ(camera.FieldOfView, 99.0f);

    // At aspect 1 the vertical field equals the horizontal one, so zoom 2 leads from 60 to 30
    // degrees, and the first smoothed step must lie strictly between.
    field.Zoom = 2.0f;
    Step();
    EXPECT_GT(camera.FieldOfView, 30.0f);
    EXPECT_LT(camera.FieldOfView, 60.0f);
    Step(100);
    // Exact equality is intended: the smoothing must end on the target, not merely come near it,
    // for the component to find nothing changed again.
    EXPECT_EQ(field.CurrentZoom, 2.0f);
    EXPECT_NEAR(camera.FieldOfView, 30.0f, 0.01f);
}

}  // namespace
