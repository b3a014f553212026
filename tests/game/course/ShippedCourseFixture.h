#pragma once
// Shipped course elements on pooled courses: the managers a break, a pick-up or a pour reaches, as the main
// scene has them, a breaker strong enough for anything, a stand-in chisel whose body touches what it is told,
// and the shipped elements that play changes beyond a break (traps, props, coins, keys, the balance), each with
// how it is played hard.

#include "engine/audio/AudioSynth.h"
#include "engine/content/Resources.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/carving/Breaker.h"
#include "game/carving/ChiselScript.h"
#include "game/core/CoreComponents.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TextDisplayManager.h"
#include "game/course/BalanceScript.h"
#include "game/course/Collectables/CoinScript.h"
#include "game/course/Collectables/KeyScript.h"
#include "game/course/CourseProps/BasketBallHoop.h"
#include "game/course/CourseProps/BonusPlateScript.h"
#include "game/course/Obstacles/Pendulum.h"
#include "game/course/Traps/Traps.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "tests/game/course/CourseFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace course_testing {

constexpr float c_ShippedFrame = 1.0f / 30.0f;

class ShippedCourseTest : public CourseTest {
protected:
    ShippedCourseTest() {
        engine::RegisterRenderComponents();
        engine::RegisterPhysicsComponents();
        engine::RegisterUiComponents();
        RegisterGameCoreComponents();
        OstrelVeyra::SetCohortOverride({});
        engine::Random::Seed(3);
        engine::Resources::Close();
        EXPECT_TRUE(engine::Resources::Open(engine::Resources::DefaultRoot()));

        engine::Object& managers = World.CreateObject("Managers");
        managers.AddComponent<OstrelPackages::Tool::PoolManager>();
        FxManager& fx = managers.AddComponent<FxManager>();
        auto effect = [](const char* name) {
            return engine::Resources::Load<engine::Template>(std::string("Templates/Effects/") + name);
        };
        fx.m_BrickRef = effect("Brick");
        fx.m_BrokenWallRef = effect("BrokenWall");
        fx.m_CoinGenerator = effect("CoinGenerator");
        fx.m_CoinCollectRef = effect("CoinCollect");
        fx.m_CollectWreckFxRef = effect("WreckCollect");
        fx.Init();
        managers.AddComponent<ScoreManager>();
        managers.AddComponent<TextDisplayManager>().TextObjectRef = effect("ScoreText");
        SoundManager& sounds = managers.AddComponent<SoundManager>();
        engine::ToneSettings tone;
        tone.Seconds = 0.2f;
        const auto clip = engine::AudioSynth::Tone("Break", tone);
        sounds.WallDestructionClip = sounds.LootBoxClip = sounds.LootBoxJackpotClip = clip;
        Section = engine::Resources::Load<engine::Template>("Templates/Carving/SectionTrunk");
        Course = &World.CreateObject("Course");
        BreakerObject = &World.CreateObject("Breaker");
        TheBreaker = &BreakerObject->AddComponent<Breaker>();
        TheBreaker->SetStrength(1000);
        // Only its parts matter: what a pick-up asks of the touching collider is that a chisel owns it.
        engine::Object& chisel = World.CreateObject("Chisel");
        chisel.SetActive(false);
        chisel.AddComponent<ChiselScript>();
        engine::Object& body = World.CreateObject("Body");
        body.GetTransform().SetParent(&chisel.GetTransform(), false);
        ChiselBody = &body.AddComponent<engine::BoxCollider>();
        Step(1, c_ShippedFrame);
    }
    ~ShippedCourseTest() override {
        OstrelVeyra::SetCohortOverride({});
        World.Shutdown();
    }

    // A shipped element played hard: `Play` plays it as a run would, all of it at once; `Taken` readies each
    // one taken from the pool as a level would have it (a cohort).
    struct PlayedElement {
        std::string Name;
        std::shared_ptr<engine::Template> Element;
        std::function<void(engine::Object&)> Play;
        std::function<void(engine::Object&)> Taken = [](engine::Object&) {};
    };

    // Calls `act` on every T under `root`, inactive objects included, allocating nothing (the allocation test
    // plays these).
    template <class T, class F>
    static void Each(engine::Object& root, const F& act) {
        for (size_t i = 0; i < root.ComponentCount(); ++i)
            if (auto* part = dynamic_cast<T*>(root.ComponentAt(i)); part && !part->IsDestroyed()) act(*part);
        for (engine::Transform* child : root.GetTransform().Children()) Each<T>(child->GetObject(), act);
    }

    std::vector<PlayedElement> ShippedPlayedElements() {
        const auto shipped = [](const char* path) { return engine::Resources::Load<engine::Template>(path); };
        std::vector<PlayedElement> cases;
        // Every coin taken by the chisel at once, the flights still under way when the element goes back.
        cases.push_back({"Coins", shipped("Templates/Course/Coins"), [this](engine::Object& root) {
                             Each<CoinScript>(root, [&](CoinScript& coin) { coin.OnTriggerEnter(*ChiselBody); });
                         }});
        cases.push_back({"Key", shipped("Templates/Course/Key"), [this](engine::Object& root) {
                             Each<CoinScript>(root, [&](CoinScript& coin) { coin.OnTriggerEnter(*ChiselBody); });
                             Each<KeyScript>(root, [&](KeyScript& key) { key.OnTriggerEnter(*ChiselBody); });
                         }});
        // Broken while it swings: its pieces fly off with the bob's speed.
        cases.push_back({"Pendulum", shipped("Templates/Course/Pendulum"), [this](engine::Object& root) {
                             Each<Pendulum>(root, [&](Pendulum& pendulum) { pendulum.Break(*TheBreaker); });
                         }});
        // Sprung and left pending: the camera step is due, the defeat not yet.
        cases.push_back({"SkullBox", shipped("Templates/Course/SkullBox"), [](engine::Object& root) {
                             Each<SkullBox>(root, [&](SkullBox& trap) { trap.KillChisel(); });
                         }});
        // Pressed twice: the button sinks twice, the doors fly.
        cases.push_back({"ButtonGate", shipped("Templates/Course/ButtonGate"), [](engine::Object& root) {
                             Each<ButtonDoorScript>(root, [&](ButtonDoorScript& button) {
                                 button.PushButton();
                                 button.PushButton();
                             });
                         }});
        // Laid under its cohort, pulsing its outlines. With no pause between plates every one taken is laid.
        cases.push_back({"BonusPlate", shipped("Templates/Course/BonusPlate"), [](engine::Object&) {},
                         [](engine::Object& root) {
                             OstrelVeyra::SetCohortOverride("BonusPlate");
                             Each<BonusPlateScript>(root, [](BonusPlateScript& plate) {
                                 plate.MinTimeBetweenCalls = plate.MaxTimeBetweenCalls = 0.0f;
                             });
                             BonusPlateScript::TimeBetweenCalls = 0.0f;
                         }});
        // A hoop a shaving went through: it celebrates and pays.
        const nlohmann::json markers = nlohmann::json::array(
            {{{"name", "MarkerStart"}}, {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}}});
        nlohmann::json hoop = {{"name", "HoopElement"},
                               {"components", {{{"type", "PathElementScript"}}}},
                               {"children", markers}};
        hoop["children"].push_back({{"template", "Templates/Props/BasketBallHoop"},
                                    {"name", "Hoop"},
                                    {"transform", {{"position", {0, 0, 12}}}}});
        cases.push_back({"Hoop", engine::Template::Parse(hoop, "Templates/Test/HoopElement.json"),
                         [](engine::Object& root) {
                             Each<BasketBallHoop>(root, [&](BasketBallHoop& h) { h.StartAllAnimations(); });
                         }});
        // Reached, poured from and claimed: coins fall on the gold plate, the beam tilts, the coins go home.
        cases.push_back({"Balance", shipped("Templates/Course/BalanceFinish"), [this](engine::Object& root) {
                             Each<BalanceScript>(root, [&](BalanceScript& balance) {
                                 balance.Arm();
                                 balance.StartCreateCoins();
                             });
                             Step(30, c_ShippedFrame);
                             Each<BalanceScript>(root, [&](BalanceScript& balance) { balance.RecoverCoins(); });
                         }});
        return cases;
    }

    std::shared_ptr<engine::Template> Section;
    engine::Object* Course = nullptr;
    engine::Object* BreakerObject = nullptr;
    Breaker* TheBreaker = nullptr;
    engine::Collider* ChiselBody = nullptr;
};

}  // namespace course_testing
