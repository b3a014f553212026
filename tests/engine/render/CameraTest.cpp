/*
 * Checks how a camera maps between world space and screen pixels, and which camera counts as the
 * main one. Each test starts from a portrait screen of 540 by 960, places cameras in a fresh
 * fixture world and compares the results with values worked out by hand. The screen size is state
 * shared through Display, and the camera reads it when asked, so a test may change it halfway. No
 * window or graphics device is involved.
 */
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Camera;
using engine::Vector3;

class CameraTest : public testing_support::WorldTest {
protected:
    // Display's size outlives a test, and one test below changes it, so it is set again before
    // each. The centre is then (270, 480).
    void SetUp() override { engine::Display::SetSize(540, 960); }

    Camera& MakeCamera(const Vector3& position, const Vector3& euler) {
        auto& object = World.CreateObject("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Camera& camera = MakeCamera({1, 5, -10}, {25, -30, 0});
    camera.FieldOfView = 50.0f;
    // All four points lie in front of the camera. The screen point's z carries the depth, without
    // which the way back would give a ray and not a point.
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(3, -1, 20), Vector3(-4, 2, 5), Vector3(1, 5, 90)}) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f);
    }
    // The first two are opposite corners of the screen. The tolerance is looser because the error
    // is now measured in pixels.
    for (const Vector3 screen : {Vector3(0, 0, 1), Vector3(540, 960, 30), Vector3(100, 700, 12.5f)}) {
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, 1e-2f);
    }
}

TEST_F(CameraTest, ScreenAxesFollowTheLeftHandedFrame) {
    // At the origin looking along +z: +x is to the right of the centre, +y above it, origin bottom-left.
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
    const Vector3 right = camera.WorldToScreenPoint({1, 0, 10});
    const Vector3 up = camera.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
    // The top edge of the screen is half the vertical field of view up.
    const float top = 10.0f * std::tan(glm::radians(camera.FieldOfView * 0.5f));
    EXPECT_NEAR(camera.WorldToScreenPoint({0, top, 10}).y, 960.0f, 1e-2f);
    // Depth is the distance along the camera's forward axis.
    EXPECT_NEAR(camera.WorldToScreenPoint({3, -2, 7}).z, 7.0f, 1e-4f);
}

TEST_F(CameraTest, RayThroughTheCentreIsForward) {
    Camera& camera = MakeCamera({0, 2, 0}, {0, 90, 0});
    const engine::Ray ray = camera.ScreenPointToRay({270, 480});
    // The ray starts at the camera's own position, not at a point further along the view.
    ExpectNear(ray.Origin, {0, 2, 0}, 1e-5f);
    ExpectNear(ray.Direction, {1, 0, 0}, 1e-4f);  // yaw 90 turns forward into +x
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
    Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(camera.Aspect(), 540.0f / 960.0f, 1e-6f);
    // The camera exists already, so this shows that the ratio is worked out on demand: 1000 / 500
    // = 2.
    engine::Display::SetSize(1000, 500);
    EXPECT_NEAR(camera.Aspect(), 2.0f, 1e-6f);
    // An explicit ratio wins over the screen's from here on.
    camera.SetAspect(1.5f);
    EXPECT_NEAR(camera.Aspect(), 1.5f, 1e-6f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& first = MakeCamera({0, 0, 0}, {0, 0, 0});
    // With no tagged camera around, an untagged one serves as the main camera.
    EXPECT_EQ(Camera::Main(), &first);
    Camera& tagged = MakeCamera({0, 0, 0}, {0, 0, 0});
    tagged.GetObject().SetTag(Camera::c_MainCameraTag);
    EXPECT_EQ(Camera::Main(), &tagged);
    // A disabled camera is passed over even with the tag, so the choice falls back to the first.
    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &first);
    World.Destroy(&first.GetObject());
    // The tagged camera still exists but is disabled, so nothing is left to choose. The destroyed
    // one drops out at once, without a frame in between.
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
