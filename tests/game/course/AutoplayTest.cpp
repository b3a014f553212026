// The autoplay driver on courses built in code, physics on, frames at 30 a second: a wall too strong for the
// chisel is broken by a big shaving thrown at it, an iron block or a skull box on one of two parallel logs is steered round,
// and with no free log the driver keeps digging on its rhythm.

#include "tests/game/carving/ChiselFixture.h"

#include "engine/content/Instantiate.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/carving/ChiselColliderScript.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Input/JoystickScript.h"
#include "game/course/AutoplayScript.h"
#include "game/course/Obstacles/PathObstacle.h"
#include "game/course/Obstacles/WallScript.h"
#include "game/course/Traps/Traps.h"

#include <optional>

namespace {

using chisel_testing::ChiselTest;
using chisel_testing::Trunk;
using engine::Vector3;

constexpr float c_Frame = 1.0f / 30.0f;

class AutoplayTest : public ChiselTest {
protected:
    AutoplayTest() {
        Objective::NotifyLose.Add<&AutoplayTest::Lost>(this);
        engine::Input::Reset();
        engine::Input::Install(World);
        // The shipped scene's joystick.
        auto& joystick = World.CreateObject("Joystick").AddComponent<JoystickScript>();
        joystick.AmplitudeFactor = 25.0f;
        joystick.IsControlAllowed = true;  // PLAY began before it was made
    }
    ~AutoplayTest() override {
        Objective::NotifyLose.Remove<&AutoplayTest::Lost>(this);
        engine::Input::Reset();
    }

    void Lost(float) { ++Losses; }

    // The chisel with its body collider and its front trigger, standing still at course z `z`.
    ChiselScript& MakeArmedChisel(float z) {
        nlohmann::json chisel = ChiselJson();
        nlohmann::json& body = chisel["children"][0];
        body["layer"] = 10;
        body["components"] = {{{"type", "RigidBody"}, {"IsKinematic", true}, {"UseGravity", false}},
                              {{"type", "BoxCollider"}, {"Size", {0.3, 0.4, 0.8}}}};
        body["children"].push_back({{"name", "Front"},
                                    {"layer", 19},
                                    {"transform", {{"position", {0, 0, 0.6}}}},
                                    {"components",
                                     {{{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {0.4, 0.4, 0.4}}},
                                      {{"type", "ChiselColliderScript"}}}}});
        return MakeChisel(z, chisel, c_Frame);
    }

    // An obstacle of type T on `element` at its local (x, z): a trigger box 2 wide, 2 high, 0.5 deep.
    template <class T>
    T& Place(PathElementScript& element, float x, float z) {
        engine::Object& object = World.CreateObject("Obstacle", &element.GetTransform());
        object.GetTransform().SetLocalPosition(Vector3(x, 0.8f, z));
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.Size = Vector3(2.0f, 2.0f, 0.5f);
        box.IsTrigger = true;
        return object.AddComponent<T>();
    }

    // Plays until the body is past course z `z` or the run is lost (at most 10 s).
    void PlayUntil(float z) {
        for (int i = 0; i < 300 && BodyZ() < z && Losses == 0; ++i) Step(1, c_Frame);
    }

    std::shared_ptr<AutoplayDriver> Drive() {
        const AutoplayRhythm rhythm{.FirstPressFrame = 1};
        return AutoplayDriver::Install(World, {270.0f, 288.0f}, rhythm);
    }

    int Losses = 0;
};

TEST_F(AutoplayTest, AWallTooStrongForTheChiselIsBrokenByAThrownShavingAndPassed) {
    PathElementScript* element = Lay(Element("Log", {Trunk{Vector3(0.0f), 24.0f}}));
    Lay(Element("Log", {Trunk{Vector3(0.0f), 24.0f}}));
    ASSERT_NE(element, nullptr);
    WallScript& wall = Place<WallScript>(*element, 0.0f, 16.0f);
    ChiselScript& chisel = MakeArmedChisel(2.0f);
    ASSERT_FALSE(chisel.CanBreak(wall));
    auto driver = Drive();

    PlayUntil(22.0f);

    EXPECT_EQ(Losses, 0);
    EXPECT_TRUE(wall.IsBroke);
    EXPECT_GE(BodyZ(), 22.0f);
    EXPECT_EQ(driver->Throws(), 1);
    EXPECT_EQ(driver->Steers(), 0);
}

// An iron block the chisel cannot break, and a skull box whose touch would end the run (its trigger starts the
// trap as the shipped one does), each on the lane of one of two parallel logs.
class AutoplayBlockerTest : public AutoplayTest, public testing::WithParamInterface<bool> {};

TEST_P(AutoplayBlockerTest, ABlockerOnOneOfTwoParallelLogsIsSteeredRound) {
    const bool skull = GetParam();
    PathElementScript* element =
        Lay(Element("Twin", {Trunk{Vector3(0.0f), 24.0f}, Trunk{Vector3(2.0f, 0.0f, 0.0f), 24.0f}}));
    Lay(Element("Twin", {Trunk{Vector3(0.0f), 24.0f}, Trunk{Vector3(2.0f, 0.0f, 0.0f), 24.0f}}));
    ASSERT_NE(element, nullptr);
    SkullBox* trap = nullptr;
    if (skull) {
        const auto made = engine::Template::Parse(
            {{"name", "SkullBox"},
             {"transform", {{"position", {0, 0, 18}}}},
             {"components",
              {{{"type", "SkullBox"}},
               {{"type", "BoxCollider"}, {"IsTrigger", true}, {"Size", {1.6, 1.6, 1.6}}, {"Center", {0, 0.8, 0}}},
               {{"type", "TriggerRelay"},
                {"Layers", 1024},
                {"OnTrigger", {{{"ref", ""}, {"component", "SkullBox"}, {"call", "KillChisel"}}}}}}}},
            "Templates/Test/SkullBox.json");
        ASSERT_NE(made, nullptr);
        trap = engine::Instantiate(made, &element->GetTransform())->GetComponent<SkullBox>();
        ASSERT_NE(trap, nullptr);
    } else {
        Place<IronObstacle>(*element, 0.0f, 18.0f);
    }
    MakeArmedChisel(2.0f);
    auto driver = Drive();

    PlayUntil(22.0f);

    EXPECT_EQ(Losses, 0);
    if (trap) {
        EXPECT_FALSE(trap->Pending()) << "the chisel touched the skull box";
    }
    EXPECT_GE(BodyZ(), 22.0f);
    EXPECT_EQ(driver->Steers(), 1);
    ASSERT_NE(Chisel->CurrentSection.Get(), nullptr);
    EXPECT_FLOAT_EQ(Chisel->CurrentSection.Get()->GetTransform().Position().x, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Blockers, AutoplayBlockerTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "SkullBox" : "Iron"; });

TEST_F(AutoplayTest, WithNoFreeLogTheDriverKeepsDigging) {
    PathElementScript* element =
        Lay(Element("Twin", {Trunk{Vector3(0.0f), 24.0f}, Trunk{Vector3(2.0f, 0.0f, 0.0f), 24.0f}}));
    ASSERT_NE(element, nullptr);
    Place<IronObstacle>(*element, 0.0f, 18.0f);
    Place<TreeObstacleScript>(*element, 2.0f, 19.0f);
    MakeArmedChisel(2.0f);
    auto driver = Drive();

    PlayUntil(22.0f);

    EXPECT_EQ(driver->Steers(), 0);
    EXPECT_EQ(driver->Throws(), 0);
    EXPECT_EQ(driver->CurrentPlan(), AutoplayDriver::Plan::Rhythm);
    EXPECT_FLOAT_EQ(Chisel->TargetPositionX, 0.0f);
    EXPECT_TRUE(Chisel->IsDigging());
}

}  // namespace
