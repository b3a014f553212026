// The bonus plates' shared pause and their judging of the chisel's pass, and the hoop's single payment.

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/CoreComponents.h"
#include "game/course/CourseProps/BasketBallHoop.h"
#include "game/course/Obstacles/Pendulum.h"
#include "game/carving/ChiselScript.h"
#include "engine/input/Input.h"
#include "game/course/CourseProps/BonusPlateScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/course/CourseFixture.h"

namespace {

using engine::Vector3;
using Verdict = BonusPlateScript::Verdict;

constexpr float c_Frame = 1.0f / 30.0f;

class CoursePropsTest : public course_testing::CourseTest {
protected:
    CoursePropsTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterUiComponents();
        RegisterGameCoreComponents();
        engine::Resources::Close();
        EXPECT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));
        BonusPlateScript::LastCallTime = 0.0f;
        BonusPlateScript::TimeBetweenCalls = 0.0f;
    }
    ~CoursePropsTest() override {
        World.Shutdown();
        OstrelVeyra::SetCohortOverride({});
    }

    engine::Object& Shipped(const std::string& path) {
        return *engine::Instantiate(engine::Resources::Load<engine::Template>(path), nullptr);
    }
    static void SetGameTime(float seconds) { engine::Time::State().GameTime = seconds; }
};

// With a pause of exactly 30 s, plates arriving 10 and 20 s after a surviving one are put away, the one at 30 s
// survives; outside the cohort none ever does. The first survives only once a pause has passed since start-up.
TEST_F(CoursePropsTest, PlatesShareOnePauseAndOnlyTheCohortSeesThem) {
    SetGameTime(100.0f);
    EXPECT_FALSE(BonusPlateScript::TakeTurn(30.0f, 30.0f)) << "not the cohort";
    OstrelVeyra::SetCohortOverride("BonusPlate");
    SetGameTime(29.0f);
    EXPECT_FALSE(BonusPlateScript::TakeTurn(30.0f, 30.0f)) << "the first pause since start-up has not passed";
    SetGameTime(30.0f);
    EXPECT_TRUE(BonusPlateScript::TakeTurn(30.0f, 30.0f));
    const std::vector<std::pair<float, bool>> arrivals = {{40.0f, false}, {50.0f, false}, {60.0f, true}, {89.0f, false}};
    for (const auto& [at, survives] : arrivals) {
        SetGameTime(at);
        EXPECT_EQ(BonusPlateScript::TakeTurn(30.0f, 30.0f), survives) << at;
    }

    // A plate that does not survive is put away on its first frame; one that does stays.
    SetGameTime(200.0f);
    engine::Object& kept = Shipped("Templates/Props/BonusPlate");
    engine::Object& dropped = Shipped("Templates/Props/BonusPlate");
    Step(1, c_Frame);
    EXPECT_TRUE(kept.ActiveSelf());
    EXPECT_FALSE(dropped.ActiveSelf());
}

// The judge by the chisel body's place: beside (more than 0.5 in x), above, before or past the plate nothing;
// under it a bad dig at either end, the bonus in the centre, neither exactly on the centre's border.
TEST_F(CoursePropsTest, ThePlateJudgesWhereTheChiselPassesUnderIt) {
    engine::Object& plate = Shipped("Templates/Props/BonusPlate");
    auto& script = *plate.GetComponent<BonusPlateScript>();
    const float half = script.Lenght / 2.0f, h = script.Lenght * script.CenterOcupation / 2.0f;
    struct Case {
        Vector3 At;
        Verdict Expected;
    };
    const std::vector<Case> cases = {
        {{0.0f, -0.2f, 0.0f}, Verdict::Bonus},
        {{0.5f, -0.2f, 0.0f}, Verdict::Bonus},
        {{0.51f, -0.2f, 0.0f}, Verdict::Outside},
        {{0.0f, 0.3f, 0.0f}, Verdict::Outside},
        {{0.0f, -0.2f, -half - 0.1f}, Verdict::Outside},
        {{0.0f, -0.2f, -half}, Verdict::Outside},
        {{0.0f, -0.2f, -half + 0.1f}, Verdict::WrongDig},
        {{0.0f, -0.2f, h + 0.1f}, Verdict::WrongDig},
        {{0.0f, -0.2f, h}, Verdict::Border},
        {{0.0f, -0.2f, -h}, Verdict::Border},
        {{0.0f, -0.2f, half + 0.1f}, Verdict::Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(script.Judge(c.At), c.Expected) << c.At.x << " " << c.At.y << " " << c.At.z;
}

// Bad designer values are corrected with a warning: a pause minimum above its maximum, no outline frequency.
TEST_F(CoursePropsTest, BadPlateValuesAreCorrected) {
    auto made = engine::Template::Parse(
        nlohmann::json::parse(R"({"name": "Plate", "components": [{"type": "BonusPlateScript",
            "MinTimeBetweenCalls": 9, "MaxTimeBetweenCalls": 3, "SquareLineFrequence": 0, "CenterOcupation": 3}]})"),
        "Templates/Test/Plate.json");
    ASSERT_TRUE(made);
    auto& script = *engine::Instantiate(made, nullptr)->GetComponent<BonusPlateScript>();
    EXPECT_FLOAT_EQ(script.MinTimeBetweenCalls, 3.0f);
    EXPECT_FLOAT_EQ(script.MaxTimeBetweenCalls, 9.0f);
    EXPECT_FLOAT_EQ(script.SquareLineFrequence, 2.0f);
    EXPECT_FLOAT_EQ(script.CenterOcupation, 1.0f);
}

// A hoop hit by two shavings celebrates (and pays) once; only a shaving starts it; put back to idle it may
// celebrate again.
TEST_F(CoursePropsTest, AHoopCelebratesOncePerShaving) {
    engine::Object& hoop = Shipped("Templates/Props/BasketBallHoop");
    auto& script = *hoop.GetComponent<BasketBallHoop>();
    engine::Object& stranger = World.CreateObject("Stranger");
    script.OnTriggerEnter(stranger.AddComponent<engine::SphereCollider>());
    EXPECT_FALSE(script.AnimationRuning);
    engine::Object& shaving = World.CreateObject("Shaving");
    shaving.AddComponent<engine::RigidBody>();
    shaving.AddComponent<SpiralScrit>();
    engine::Collider& collider = shaving.AddComponent<engine::SphereCollider>();
    script.OnTriggerEnter(collider);
    EXPECT_TRUE(script.AnimationRuning);
    script.StopAllAnimations();
    EXPECT_FALSE(script.AnimationRuning);
    script.OnTriggerEnter(collider);
    EXPECT_TRUE(script.AnimationRuning);
}

// Space (and Escape on the hoop) are developer keys: in a debug build Space replays the hoop's celebration and
// breaks a pendulum, in any other build they do nothing, since they would pay the hoop and clear the course.
TEST_F(CoursePropsTest, TheHoopsAndPendulumsKeysWorkInDebugBuildsOnly) {
    engine::Input::Reset();
    engine::Input::Install(World);
    engine::Object& chisel = World.CreateObject("Chisel");
    chisel.AddComponent<ChiselScript>();
    chisel.SetActive(false);
    auto& hoop = *Shipped("Templates/Props/BasketBallHoop").GetComponent<BasketBallHoop>();
    auto& pendulum = *Shipped("Templates/Obstacles/Pendulum").GetComponentInChildren<Pendulum>();
    Step(1, c_Frame);
    ASSERT_FALSE(hoop.AnimationRuning);
    ASSERT_FALSE(pendulum.Broken);
    engine::Input::Sink().OnKey(static_cast<int>(engine::Key::Space), true);
    Step(1, c_Frame);
#ifdef SHAVINGS_DEBUG_BUILD
    constexpr bool c_Keys = true;
#else
    constexpr bool c_Keys = false;
#endif
    EXPECT_EQ(hoop.AnimationRuning, c_Keys);
    EXPECT_EQ(pendulum.Broken, c_Keys);
    engine::Input::Sink().OnKey(static_cast<int>(engine::Key::Space), false);
    engine::Input::Sink().OnKey(static_cast<int>(engine::Key::Escape), true);
    hoop.AnimationRuning = true;
    Step(1, c_Frame);
    EXPECT_EQ(hoop.AnimationRuning, !c_Keys);
    engine::Input::Reset();
}

}  // namespace
