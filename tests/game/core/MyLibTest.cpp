/*
 * Exercises the MyLib helpers, from number formatting and stored lists to timed changes of
 * position, rotation, scale and colour. The timed helpers attach a component that works during the
 * stepped frames and removes itself on arrival, so the tests count components to tell running work
 * from finished work. The checks after long runs compare exactly in many places, which relies on a
 * change landing on its target rather than merely coming near it.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/core/Helpers/ChangeMeshColorComponent.h"
#include "game/core/Helpers/ChangeSpriteRendererColorComponent.h"
#include "game/core/Helpers/ConstantRotationComponent.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/PressedClickedComponent.h"
#include "game/core/Helpers/RotateObjectComponent.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/core/Helpers/StartSizeOscillationsComponent.h"
#include "tests/game/core/GameTestSupport.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vector3;
using game_testing::GameTest;

class MyLibTest : public GameTest {
protected:
    engine::Transform& Thing(const std::string& name = "Thing", engine::Transform* parent = nullptr) {
        return World.CreateObject(name, parent).GetTransform();
    }
    // Several components of one type can sit on the same object, for example a running scale and a
    // waiting one, so the tests need a count and not just a presence check.
    template <class T>
    static int Count(const engine::Transform& t) {
        return static_cast<int>(t.GetObject().GetComponents<T>().size());
    }
};

// ---- Numbers ----

struct NumberCase {
    // A double holds 16777217 exactly, while a float would round it to 16777216 and lose the last
    // digit.
    double Number;
    int Decimals;
    const char* Expected;
};

class NormalizeNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NormalizeNumberTest, GroupsThousandsAndKeepsEveryDigit) {
    // The decimal sign is a comma only when decimals are asked for; the thousands separator is a
    // space in both cases.
    EXPECT_EQ(MyLib::NormalizeNumber(GetParam().Number, GetParam().Decimals, GetParam().Decimals > 0 ? "," : ".", " "),
              GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Scores, NormalizeNumberTest,
                         testing::Values(NumberCase{0, 0, "0"}, NumberCase{999, 0, "999"}, NumberCase{1000, 0, "1 000"},
                                         NumberCase{123456, 0, "123 456"}, NumberCase{1000000, 0, "1 000 000"},
                                         NumberCase{12.9, 0, "12"}, NumberCase{16777217, 0, "16 777 217"},
                                         NumberCase{2147483647, 0, "2 147 483 647"}, NumberCase{1.05, 2, "1,05"},
                                         NumberCase{1234.5, 1, "1 234,5"}, NumberCase{0.999, 2, "1,00"},
                                         NumberCase{7, 3, "7,000"}));

// ---- Stored lists ----

TEST_F(MyLibTest, StoredListsUseACountAndOneKeyPerIndex) {
    // With no count stored, the list reads as empty.
    EXPECT_TRUE(MyLib::GetStoredList("K").empty());
    MyLib::SetStoredList("K", {5, 7});
    EXPECT_EQ(Store().GetInt("Kcount"), 2);
    EXPECT_EQ(Store().GetInt("K0"), 5);
    EXPECT_EQ(Store().GetInt("K1"), 7);
    EXPECT_EQ(MyLib::GetStoredList("K"), (std::vector<int>{5, 7}));

    MyLib::SetStoredList("K", {9});  // shorter: the old K1 stays but is not read
    EXPECT_EQ(MyLib::GetStoredList("K"), (std::vector<int>{9}));
}

TEST_F(MyLibTest, AnAbsurdStoredCountIsCappedNotAllocated) {
    // A damaged count of two billion would ask for about 8 GB of ints; the reader stops at 100000
    // entries and logs an error.
    Store().SetInt("Kcount", 2000000000);
    engine::LogCapture log;
    EXPECT_EQ(MyLib::GetStoredList("K").size(), 100000u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "claims"));
}

TEST_F(MyLibTest, ScoreHistoryDropsTheOldestOncePastItsCap) {
    // The list is filled exactly to the cap of 20 with 0 to 19. Adding 99 pushes out the 0, so the
    // front becomes 1 and the size stays at 20.
    std::vector<int> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(i);
    MyLib::SetStoredList("ScoreHistory", twenty);
    MyLib::AddInScoreHistory(99, 20);
    const std::vector<int> history = MyLib::GetStoredList("ScoreHistory");
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front(), 1);
    EXPECT_EQ(history.back(), 99);

    // Below the cap nothing is dropped and the new score is simply appended.
    MyLib::SetStoredList("ScoreHistory", {1, 2, 3});
    MyLib::AddInScoreHistory(4, 20);
    EXPECT_EQ(MyLib::GetStoredList("ScoreHistory"), (std::vector<int>{1, 2, 3, 4}));
}

// ---- Small values ----

TEST(MyLibValues, ColourToleranceIsAPercentOfEachChannel) {
    // A tolerance of 1 percent is 0.01 on a 0 to 1 channel: differences of 0.005 pass and 0.02
    // fails. One channel out of range is enough to fail, alpha included.
    const Color c{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_TRUE(MyLib::IsSameColor(c, {0.505f, 0.495f, 0.505f, 0.495f}, 1.0f));
    EXPECT_FALSE(MyLib::IsSameColor(c, {0.52f, 0.5f, 0.5f, 0.5f}, 1.0f));
    EXPECT_FALSE(MyLib::IsSameColor(c, {0.5f, 0.5f, 0.5f, 0.48f}, 1.0f));
}

TEST(MyLibValues, LerpsParityAndLists) {
    // The first two arguments are the input range, the next two the output range, the last the
    // input. An input of 15 is beyond 0 to 10 and is clamped to 200; 5 is halfway and gives 150.
    // An input range of no width returns the first output, 1, where a plain formula would divide
    // by zero.
    EXPECT_EQ(MyLib::MyLerp(0, 10, 100, 200, 15), 200.0f);
    EXPECT_EQ(MyLib::MyLerp(0, 10, 100, 200, 5), 150.0f);
    EXPECT_EQ(MyLib::MyLerp(5, 5, 1, 2, 7), 1.0f);
    EXPECT_TRUE(MyLib::IsPair(-4));
    // A negative odd number is worth its own check, because -3 % 2 is -1 in C++ and a comparison
    // with 1 would miss it.
    EXPECT_FALSE(MyLib::IsPair(-3));
    EXPECT_EQ(MyLib::MaxOfList(std::vector<int>{3, 9, 2}), 9);
    engine::LogCapture log;
    // An empty list has no maximum, so the answer is 0 together with a logged error.
    EXPECT_EQ(MyLib::MaxOfList(std::vector<float>{}), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty"));
}

// ---- Moves, turns and scales ----

TEST_F(MyLibTest, TwoRelativeMovesInOneFrameAddUp) {
    engine::Transform& parent = Thing("Parent");
    parent.SetLocalScale(Vector3(2.0f));
    engine::Transform& thing = Thing("Thing", &parent);
    thing.SetLocalPosition({1, 0, 0});
    // A relative move starts from the destination of the move already under way, not from the
    // current position: 1 becomes 2, then 3. Measured from the position, the second call would
    // also give 2 and one move would be lost. With the parent as reference, its scale of 2 does
    // not change the step.
    MoveObjectComponent& first = MyLib::MoveObjectFrom(thing, {1, 0, 0}, &parent, 0.1f, 0.0f);
    MoveObjectComponent& second = MyLib::MoveObjectFrom(thing, {1, 0, 0}, &parent, 0.1f, 0.0f);
    EXPECT_EQ(first.Destination, Vector3(2, 0, 0));
    EXPECT_EQ(second.Destination, Vector3(3, 0, 0));

    // In world axes, a world unit is half a unit of the parent's scaled space.
    MoveObjectComponent& third = MyLib::MoveObjectFrom(thing, {1, 0, 0}, nullptr, 0.1f, 0.0f);
    EXPECT_EQ(third.Destination, Vector3(3.5f, 0, 0));

    Step(100);
    // Three moves were asked for, yet the object ends exactly on the last destination with no move
    // component left.
    EXPECT_EQ(thing.LocalPosition(), Vector3(3.5f, 0, 0));
    EXPECT_EQ(Count<MoveObjectComponent>(thing), 0);
}

TEST_F(MyLibTest, AMoveTargetIsReadInItsReferenceAndKeptInTheParentsSpace) {
    engine::Transform& reference = Thing("Reference");
    reference.SetPosition({10, 0, 0});
    engine::Transform& parent = Thing("Parent");
    parent.SetPosition({0, 5, 0});
    engine::Transform& thing = Thing("Thing", &parent);
    // The target (0, 0, 1) in the reference's space is (10, 0, 1) in the world; taking off the
    // parent's (0, 5, 0) gives (10, -5, 1). Keeping it in the parent's space means the destination
    // travels with the parent.
    MoveObjectComponent& move = MyLib::MoveObject(thing, {0, 0, 1}, &reference, 0.0f, 0.0f);
    EXPECT_NEAR(glm::length(move.Destination - Vector3(10, -5, 1)), 0.0f, 1e-5f);
    // With no smoothing time and no delay, one step is enough to arrive.
    Step();
    EXPECT_NEAR(glm::length(thing.Position() - Vector3(10, 0, 1)), 0.0f, 1e-5f);
}

TEST_F(MyLibTest, ARotationTakesTheShorterWayRound) {
    engine::Transform& thing = Thing();
    thing.SetLocalEulerAngles({0, 350, 0});
    MyLib::RotateObjet(thing, {0, 10, 0}, nullptr, 0.2f, 0.0f);
    // Starts above 180, the largest gap DeltaAngle can give, so the first sample replaces it.
    float smallestGapToHalfTurn = 360.0f;
    // The loop runs until the rotation component removes itself; the limit of 100 steps stops a
    // rotation that never ends.
    for (int i = 0; i < 100 && Count<RotateObjectComponent>(thing) > 0; ++i) {
        Step();
        smallestGapToHalfTurn =
            std::min(smallestGapToHalfTurn, std::abs(engine::Math::DeltaAngle(thing.LocalEulerAngles().y, 180.0f)));
    }
    EXPECT_EQ(Count<RotateObjectComponent>(thing), 0);
    EXPECT_NEAR(thing.LocalEulerAngles().y, 10.0f, 1e-3f);
    // The short way from 350 to 10 covers 20 degrees and stays at least 170 from the half turn;
    // the long way would bring the gap close to 0.
    EXPECT_GT(smallestGapToHalfTurn, 150.0f);  // it went through 0, never near 180
}

TEST_F(MyLibTest, AWaitingScaleTakesOverFromTheRunningOneWhenItsDelayEnds) {
    engine::Transform& thing = Thing();
    MyLib::ScaleObject(thing, Vector3(3.0f), 2.0f, 0.0f);
    // This scale is only queued: during its one second delay the first one goes on growing towards
    // 3, and both components exist.
    ScaleObjectComponent& later = MyLib::ScaleObject(thing, Vector3(0.5f), 0.05f, 1.0f);
    Step(10);
    EXPECT_EQ(Count<ScaleObjectComponent>(thing), 2);
    const float grown = thing.LocalScale().x;
    EXPECT_GT(grown, 1.0f);
    // Together with the first 10 steps this makes 50, which is the one second delay. The single
    // component left must be the waiting one, so the reference to it is still valid.
    Step(40);  // one second
    EXPECT_EQ(Count<ScaleObjectComponent>(thing), 1);
    EXPECT_TRUE(later.IsRunning());
    Step(50);
    EXPECT_EQ(Count<ScaleObjectComponent>(thing), 0);
    EXPECT_EQ(thing.LocalScale(), Vector3(0.5f));
}

TEST_F(MyLibTest, WithoutADelayTheFirstFrameStepsTwice) {
    engine::Transform& thing = Thing();
    MyLib::MoveObject(thing, {10, 0, 0}, nullptr, 1.0f, 0.0f);
    // The expected value chains two SmoothDamp calls in one frame. They share the velocity
    // variable, so the second call goes on from the speed the first one built up.
    float velocity = 0.0f;
    float expected = engine::Math::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, c_Dt);
    expected = engine::Math::SmoothDamp(expected, 10.0f, velocity, 1.0f, c_Dt);
    Step();
    EXPECT_NEAR(thing.LocalPosition().x, expected, 1e-5f);
}

TEST_F(MyLibTest, AColourAlreadyReachedSnapsAtOnce) {
    engine::Object& object = World.CreateObject("Sprite");
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    // The colour equals its target, so one frame must finish the change despite the one second
    // smoothing time.
    MyLib::ChangeColor(sprite, {0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, 0.0f);
    Step();
    EXPECT_EQ(object.GetComponents<ChangeSpriteRendererColorComponent>().size(), 0u);

    MyLib::ChangeTransparency(sprite, 0.0f, 0.05f, 0.0f);
    Step(30);
    // Only alpha moves; red, green and blue keep the values they had.
    EXPECT_EQ(sprite.GetColor(), Color(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(MyLibTest, AMeshColourGoesToEveryMaterialAndItsTint) {
    engine::Object& object = World.CreateObject("Mesh");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    // Two separate materials are used, so a change that reached only the first one would be
    // caught.
    renderer.SetSharedMaterials({std::make_shared<engine::Material>(), std::make_shared<engine::Material>()});
    const Color red{1, 0, 0, 1};
    MyLib::ChangeColor(renderer, red, 0.05f, 0.0f);
    Step(30);
    EXPECT_EQ(object.GetComponents<ChangeMeshColorComponent>().size(), 0u);
    for (const auto& material : renderer.GetMaterials()) {
        EXPECT_EQ(material->GetColor(), red);
        EXPECT_EQ(material->GetColor("_TintColor"), red);
    }
}

// ---- Switched components ----

TEST_F(MyLibTest, StoppingSizeOscillationsEasesBackOverAQuarterPeriod) {
    engine::Transform& thing = Thing();
    // Stopping when nothing oscillates must not add a scale component, since there is no initial
    // scale to return to.
    MyLib::StopSizeOscillations(thing);
    EXPECT_EQ(Count<ScaleObjectComponent>(thing), 0);

    thing.SetLocalScale(Vector3(2.0f));
    MyLib::StartSizeOscillations(thing, 2.0f, 0.1f, 0.0f);
    Step(3);
    EXPECT_NE(thing.LocalScale(), Vector3(2.0f));
    // A second start reuses the existing component. It keeps the initial scale of 2 rather than
    // capturing the scale in mid-swing, and its clock does not return to zero.
    auto& reused = MyLib::StartSizeOscillations(thing, 1.0f, 0.2f, 90.0f);
    EXPECT_EQ(reused.InitScale, Vector3(2.0f));
    EXPECT_GT(reused.Temps, 0.0f);
    EXPECT_EQ(Count<StartSizeOscillationsComponent>(thing), 1);

    // The easing time is a quarter of the period in effect at the stop: at frequency 2 the period
    // is 0.5 s, a quarter of it 0.125 s.
    reused.Frequence = 2.0f;
    MyLib::StopSizeOscillations(thing);
    ASSERT_EQ(Count<ScaleObjectComponent>(thing), 1);
    EXPECT_FLOAT_EQ(thing.GetObject().GetComponent<ScaleObjectComponent>()->SmoothTime, 0.125f);
    EXPECT_EQ(Count<StartSizeOscillationsComponent>(thing), 0);
    Step(50);
    EXPECT_EQ(thing.LocalScale(), Vector3(2.0f));
}

TEST_F(MyLibTest, ConstantRotationSpinsUntilStopped) {
    engine::Transform& thing = Thing();
    MyLib::StartConstantRotation(thing, {0, 90, 0});
    Step(10);
    // Ten steps of 0.02 s at 90 degrees per second make 18 degrees.
    EXPECT_NEAR(thing.EulerAngles().y, 90.0f * 10 * c_Dt, 1e-3f);
    MyLib::StopConstantRotation(thing);
    // One frame passes before the angle is sampled, so the check does not depend on the stop
    // taking effect within the same frame.
    Step();
    const float stopped = thing.EulerAngles().y;
    Step(5);
    EXPECT_FLOAT_EQ(thing.EulerAngles().y, stopped);
}

TEST_F(MyLibTest, AskingForClicksAddsTheDetectorAndAnswersFalseFirst) {
    engine::Transform& thing = Thing();
    // The first question has no detector to ask: it adds one and answers false. Clicks can only be
    // seen from then on.
    EXPECT_FALSE(MyLib::IsClicked(thing));
    auto* flags = thing.GetObject().GetComponent<PressedClickedComponent>();
    ASSERT_NE(flags, nullptr);
    flags->OnPointerDown({});
    EXPECT_TRUE(MyLib::IsPressed(thing));
    // Releasing ends the press and records the click, which stays readable until the frame is
    // over.
    flags->OnPointerUp({});
    EXPECT_FALSE(MyLib::IsPressed(thing));
    EXPECT_TRUE(MyLib::IsClicked(thing));
    Step();  // cleared at the end of the frame
    EXPECT_FALSE(MyLib::IsClicked(thing));
}

// ---- Main colours ----

TEST_F(MyLibTest, MainColoursOfANarrowTextureAreFoundWithoutHanging) {
    auto texture = std::make_shared<engine::Texture>(50, 40, Color{1, 0, 0, 1});
    // Blue fills 10 of the 40 rows, which is 25 percent, and red the remaining 75.
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 10; ++y) texture->SetPixel(x, y, {0, 0, 1, 1});
    const engine::Sprite sprite(texture);
    // Each result holds the colour in x, y and z and its share in percent in w. The order is not
    // by size, as the 25 percent blue comes before the 75 percent red.
    const std::vector<engine::Vector4> colors = MyLib::GetMainColors(sprite, 5.0f, 10.0f);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_NEAR(colors[0].z, 1.0f, 1e-3f);  // the blue rows come first
    EXPECT_NEAR(colors[0].w, 25.0f, 0.5f);
    EXPECT_NEAR(colors[1].x, 1.0f, 1e-3f);
    EXPECT_NEAR(colors[1].w, 75.0f, 0.5f);
}

TEST_F(MyLibTest, MainColoursOfNothingCountableAreNone) {
    // The texture is white but fully transparent, and transparent pixels are not counted, so no
    // colour is left.
    const engine::Sprite clear(std::make_shared<engine::Texture>(64, 64, Color{1, 1, 1, 0}));
    EXPECT_TRUE(MyLib::GetMainColors(clear, 5.0f, 10.0f).empty());

    // Every sample its own colour: no cluster passes the threshold, so nothing is shared out.
    auto noisy = std::make_shared<engine::Texture>(4, 4);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) noisy->SetPixel(x, y, {x / 4.0f, y / 4.0f, 0.5f, 1.0f});
    // With zero tolerance each of the 16 pixels stands alone at 6.25 percent, below the threshold
    // of 10. The result has to be an empty list.
    EXPECT_TRUE(MyLib::GetMainColors(engine::Sprite(noisy), 0.0f, 10.0f).empty());
}

}  // namespace
