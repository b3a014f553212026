/*
 * Builds small hierarchies in a test world and compares world poses, local poses and sibling order
 * after reparenting, rotating and reordering. Positions go through Near, which allows a small
 * error per component because rotation and scale leave rounding. Objects are compared by address,
 * so a child has to be the very Transform that was created.
 */
#include "engine/core/Transform.h"
#include "tests/support/TestWorld.h"

#include <glm/gtc/epsilon.hpp>

using namespace engine;
using testing_support::WorldTest;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

using TransformTest = WorldTest;

}  // namespace

TEST_F(TransformTest, ParentingWithAndWithoutKeepingTheWorldPose) {
    Transform& parent = World.CreateObject("p").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = World.CreateObject("c").GetTransform();
    child.SetPosition({10, 0, 2});

    // The child sits (0, 0, 2) from the parent; undoing the yaw gives (-2, 0, 0), and undoing the
    // scale of 2 gives the local (-1, 0, 0).
    child.SetParent(&parent, true);
    EXPECT_TRUE(Near(child.Position(), {10, 0, 2}));
    EXPECT_TRUE(Near(child.LocalPosition(), {-1, 0, 0}));  // +90 yaw turns local -x to world +z

    // Without keeping the pose the local numbers stay put: they become the world position once
    // detached, and reattaching turns them back into (10, 0, 2).
    child.SetParent(nullptr, false);
    EXPECT_TRUE(Near(child.Position(), {-1, 0, 0}));
    child.SetParent(&parent, false);
    EXPECT_TRUE(Near(child.Position(), {10, 0, 2}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint(parent.TransformPoint({1, 2, 3})), {1, 2, 3}));
    EXPECT_TRUE(Near(parent.TransformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(Near(parent.Forward(), {1, 0, 0}));
}

TEST_F(TransformTest, EulerAnglesReadBackAsSetAndInRange) {
    Transform& t = World.CreateObject("t").GetTransform();
    // Angles read back within one turn: -30 becomes 330 and 400 becomes 40.
    t.SetLocalEulerAngles({-30, 400, 10});
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {330, 40, 10}));
    t.SetLocalRotation(t.LocalRotation());  // forget the hint: the decomposition must agree
    EXPECT_TRUE(Near(t.LocalEulerAngles(), {330, 40, 10}, 1e-2f));
    t.Rotate({0, 0, 0});
    t.SetLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(Near(t.Up(), {0, 0, 1}));  // +90 about x turns up into forward
}

TEST_F(TransformTest, SiblingOrderAndCycleRefused) {
    Transform& root = World.CreateObject("root").GetTransform();
    Transform& a = World.CreateObject("a", &root).GetTransform();
    Transform& b = World.CreateObject("b", &root).GetTransform();
    Transform& c = World.CreateObject("c", &root).GetTransform();
    // The order becomes c, a, b, which leaves b at index 2.
    c.SetAsFirstSibling();
    EXPECT_EQ(root.Child(0), &c);
    EXPECT_EQ(root.Child(1), &a);
    EXPECT_EQ(b.SiblingIndex(), 2u);
    Transform& grand = World.CreateObject("g", &a).GetTransform();
    EXPECT_EQ(root.Find("a/g"), &grand);
    root.SetParent(&grand);  // refused: would make a loop
    EXPECT_EQ(root.Parent(), nullptr);
}
