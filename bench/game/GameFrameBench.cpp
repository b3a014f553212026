// Frame time of the game as played: the scene "Main" from the shipped content with the null renderer and the
// physics on, played from level 1 by the autoplay rhythm, going on to the next level after every win.
//
//     bench_game [FRAMES]              (default 3600: a minute of play at 60 frames a second)
//     bench_game [FRAMES] --obstacles  every level made of the shipped obstacle elements and rows of boxes
//     bench_game [FRAMES] --turning-log  every level drawn from the turning log and a plain trunk
//     bench_game [FRAMES] --fevers [--glove]  from level 6, a fever charged by every 6-unit shaving (1.5 s of
//                                      charge); with --glove as the cohort "BoxingGlove", the glove's run
//     bench_game [FRAMES] --boss       level 5 under the cohort "BossLevel" again and again: the boss fight
//     bench_game [FRAMES] --bonus      from level 4, every level a bonus level (shavings float, coin fountains)
//     bench_game [FRAMES] --coins      every level laid with rows of coins, keys and walls, under the cohort
//                                      "MagnetWrecks" (a broken wall's bricks fly into the chisel)
//
// Prints the median, 99th-percentile and worst frame times and the heap allocations per frame, counted by
// engine_diagnostics (linked in, it replaces this binary's operator new): over all frames, and over the frames
// in which a shaving keeps growing.
//
// With --obstacles every level is drawn from the elements of Templates/Course (the start and finish lines
// aside) and a row of three loot boxes, the autoplay driver throws shavings at what the chisel cannot break and
// steers round blockers, and a lost level is played again; the breaks, box openings, wins and losses are
// counted too.
//
// With --boss the autoplay driver throws at the boss and round its thrown elements; every won level is followed
// by level 5 again. The bosses destroyed are counted, with the frames of a fight and how many of those allocate.
//
// With --fevers the autoplay driver plays as with --obstacles; the fevers (or the glove's runs) are counted, with the frames spent charging or in the mode and
// how many of those allocate.
//
// With --bonus the autoplay driver plays as with --obstacles on bonus levels only; the shavings thrown are counted.
//
// With --coins the autoplay driver plays as with --obstacles; the coins credited (from every source), keys picked
// up and walls broken are counted.

#include "bench/BenchDataFolder.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiRenderAdapter.h"
#include "engine/ui/UiSystem.h"
#include "game/carving/CarvingComponents.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/GameplayManager.h"
#include "game/core/CoreComponents.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/course/Boss.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/carving/Breaker.h"
#include "game/course/AutoplayScript.h"
#include "game/course/LootBoxes/LootBoxScript.h"
#include "game/course/CourseComponents.h"
#include "game/course/FrameBench.h"
#include "game/course/PhysicsLayers.h"
#include "game/progression/ProgressionComponents.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"
#include "game/sdk_bridge/SdkBridgeComponents.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>


namespace {

constexpr float c_Dt = 1.0f / 60.0f;
constexpr uint64_t c_WarmUpFrames = 120;
// Levels a benchmark's course stands in for: more than a run of the benchmark reaches.
constexpr int c_CourseLevels = 100;

// A row of three loot boxes on 24 units of trunk, confetti canons on each box, for the course to draw among
// the shipped elements; a thrown shaving landing on one opens it.
std::shared_ptr<engine::Template> LootBoxRowElement() {
    using nlohmann::json;
    const json canon = {{"type", "ParticleSystem"}, {"PlayOnAwake", false}, {"Looping", false}, {"Duration", 0.5},
                        {"RateOverTime", 0}, {"Bursts", {{{"Time", 0}, {"Count", 20}}}}, {"MaxParticles", 30}};
    json boxes = json::array();
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Box" + std::to_string(i), path = "Row/" + name;
        boxes.push_back({{"name", name},
                         {"transform", {{"position", {(i - 1) * 1.6, 0, 0}}}},
                         {"components",
                          {{{"type", "BoxCollider"}, {"Size", {1.5, 1, 1}}, {"Center", {0, 0.5, 0.5}}},
                           {{"type", "LootBoxScript"},
                            {"Box", {{"ref", path + "/Body"}}},
                            {"Frame", {{"ref", path + "/Frame"}}},
                            {"CoinsInside", i == 1 ? 30 : 10}}}},
                         {"children",
                          {{{"name", "Body"}},
                           {{"name", "Frame"}},
                           {{"name", "CanonL"}, {"components", {canon, {{"type", "ConfettiCanonScript"}}}}},
                           {{"name", "CanonR"}, {"components", {canon, {{"type", "ConfettiCanonScript"}}}}}}}});
    }
    const json element = {
        {"name", "LootBoxRow"},
        {"components", {{{"type", "PathElementScript"}, {"ElementTypes", {static_cast<int>(PathElementType::LOOTBOX)}}}}},
        {"children",
         {{{"name", "MarkerStart"}},
          {{"name", "MarkerEnd"}, {"transform", {{"position", {0, 0, 24}}}}},
          {{"name", "Section"},
           {"transform", {{"scale", {1, 1, 24}}}},
           {"components", {{{"type", "SectionMarkerScript"}, {"Lenght", 2}}}}},
          {{"name", "Row"},
           {"transform", {{"position", {0, 0, 16}}}},
           {"components", {{{"type", "LootBoxPatternScript"}, {"PatternType", static_cast<int>(LootBoxPatternType::THREE_RAW)}}}},
           {"children", boxes}}}}};
    return engine::Template::Parse(element, "Bench/LootBoxRow.json");
}

// Every level of the scene's level manager draws from `content`, and the first one is built again.
bool PlayEveryLevelOn(LevelManagerScript& levels, const std::shared_ptr<LevelElement>& content) {
    if (content->PathElements.empty()) return false;
    auto level = std::make_shared<PremadeLevel>();
    level->m_LevelElement = content;
    levels.PremadeLevels.assign(c_CourseLevels, level);
    levels.ResetPath();
    return true;
}

// Every level of the scene's level manager becomes the obstacle course, and the first one is built again.
bool UseObstacleCourse() {
    LevelManagerScript* levels = LevelManagerScript::Instance();
    if (!levels) return false;
    auto content = std::make_shared<LevelElement>();
    bool rows = false;
    for (const std::string& path : engine::Resources::List("Templates/Course")) {
        const std::string_view name = engine::Resources::NameOf(path);
        if (name == "Starting" || name.find("Finish") != std::string_view::npos) continue;
        if (auto element = engine::Resources::Load<engine::Template>(path)) {
            content->PathElements.push_back(element);
            std::printf("element: %s\n", path.c_str());
            for (PathElementType type : ElementTypesOf(element)) rows = rows || type == PathElementType::LOOTBOX;
        }
    }
    // The shipped course has no row of boxes yet: one made here stands in for it.
    if (!rows)
        if (auto row = LootBoxRowElement()) {
            content->PathElements.push_back(row);
            std::printf("element: %s (made by the benchmark)\n", row->Source().c_str());
        }
    return PlayEveryLevelOn(*levels, content);
}

// Every level drawn from a turning log and a plain trunk, in a cohort that keeps turning logs.
bool UseTurningLogCourse() {
    LevelManagerScript* levels = LevelManagerScript::Instance();
    if (!levels) return false;
    auto content = std::make_shared<LevelElement>();
    for (const char* path : {"Templates/Course/TurningLog", "Templates/Course/Straight"})
        if (auto element = engine::Resources::Load<engine::Template>(path)) content->PathElements.push_back(element);
    if (content->PathElements.size() != 2) return false;
    OstrelVeyra::SetCohortOverride("TurningLog_Concept1");
    return PlayEveryLevelOn(*levels, content);
}

// Every level drawn from rows of coins, keys, walls and plain trunk, under the cohort "MagnetWrecks".
bool UseCoinCourse() {
    LevelManagerScript* levels = LevelManagerScript::Instance();
    if (!levels) return false;
    auto content = std::make_shared<LevelElement>();
    for (const char* path : {"Templates/Course/Coins", "Templates/Course/Key", "Templates/Course/Coins",
                             "Templates/Course/Wall", "Templates/Course/Straight"})
        if (auto element = engine::Resources::Load<engine::Template>(path)) content->PathElements.push_back(element);
    if (content->PathElements.size() != 5) return false;
    return PlayEveryLevelOn(*levels, content);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace engine;
    uint64_t frames = 3600;
    bool obstacles = false, turningLog = false, fevers = false, glove = false, boss = false, bonus = false,
         coins = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--obstacles") == 0)
            obstacles = true;
        else if (std::strcmp(argv[i], "--turning-log") == 0)
            turningLog = true;
        else if (std::strcmp(argv[i], "--fevers") == 0)
            fevers = true;
        else if (std::strcmp(argv[i], "--glove") == 0)
            fevers = glove = true;
        else if (std::strcmp(argv[i], "--boss") == 0)
            boss = true;
        else if (std::strcmp(argv[i], "--bonus") == 0)
            bonus = true;
        else if (std::strcmp(argv[i], "--coins") == 0)
            coins = true;
        else
            frames = std::strtoull(argv[i], nullptr, 10);
    }
    if (frames == 0) {
        std::fprintf(stderr, "usage: bench_game [FRAMES] [--obstacles | --turning-log | --fevers [--glove] | --boss | --bonus | --coins]\n");
        return 2;
    }
    Log::SetLevel(LogLevel::Warning);
    Random::Seed(7);

    const char* startLevel = fevers ? R"({"Level": 6})" : boss ? R"({"Level": 5})" : bonus ? R"({"Level": 4})" : "";
    bench::BenchDataFolder data("shavings-bench-game", startLevel);
    if (!data) return 1;
    data.Folder().Write("sdk-local.json", R"({"RewardedVideo": {"Available": false}})");
    if (fevers) {
        // The remote records start-up would have read: a short shaving charges a short fever.
        ABTestLoader::General().FeverTriggerLength = 6.0f;
        ABTestLoader::General().FeverTriggerDelay = 1.5f;
    }
    if (glove) OstrelVeyra::SetCohortOverride("BoxingGlove");
    if (boss) OstrelVeyra::SetCohortOverride("BossLevel");
    if (coins) OstrelVeyra::SetCohortOverride("MagnetWrecks");
    if (!Resources::Open(Resources::DefaultRoot())) return 1;
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterPhysicsComponents();
    RegisterGameCoreComponents();
    RegisterSdkBridgeComponents();
    RegisterProgressionComponents();
    RegisterCarvingComponents();
    RegisterCourseComponents();

    int status = 0;
    {
        World world;
        // The screens are laid out and drawn as in the game.
        UiSystem ui(world);
        Renderer renderer(world, RenderBackend::Null);
        UiRenderAdapter uiDrawing(ui, renderer);
        PhysicsLayers::Apply(world);
        Input::Install(world);
        InstallSceneLoader(world);
        world.Scenes().SetBuildList({"Main"});
        // "Main" on its own, with the SDK's root start-up would have left.
        world.CreateObject(std::string(OstrelVeyra::c_RootName)).AddComponent<OstrelVeyraRoot>();
        // The remote records' holder start-up leaves too: without one every reader of the records (the chisel,
        // every coin) looks for it across the world.
        world.CreateObject("ABTestLoader").AddComponent<ABTestLoader>();
        // A won level skips the victory screen's offers and goes straight on to the next one; a lost one is retried.
        int wins = 0, losses = 0;
        world.AddHook(FramePhase::EndOfFrame, [&] {
            const GameState state = GameStateManager::Current();
            if (state != GameState::WIN && !((obstacles || fevers || boss || bonus || coins) && state == GameState::LOSE))
                return;
            ++(state == GameState::WIN ? wins : losses);
            if (boss)
                if (LevelManagerScript* levels = LevelManagerScript::Instance()) levels->SetCurrentLevelIndex(5);
            if (GameScript* game = GameScript::Instance()) game->MainMenu();
        });
        // Frames on a turning log and logs cut to their end, so a run shows the cuts were timed.
        int logFrames = 0, logsCut = 0;
        GameplayType lastGameplay = GameplayType::DEFAULT;
        world.AddHook(FramePhase::EndOfFrame, [&] {
            const GameplayManager* gameplay = GameplayManager::Instance();
            const GameplayType now = gameplay ? gameplay->CurrentGameplay() : GameplayType::DEFAULT;
            if (now == GameplayType::TURNING_LOG) ++logFrames;
            if (lastGameplay == GameplayType::TURNING_LOG && now != lastGameplay) ++logsCut;
            lastGameplay = now;
        });
        int breaks = 0, opened = 0;
        const Connection broke = Breaker::OnBreak.Connect([&](Breaker&, Component&) { ++breaks; });
        const Connection boxes = LootBoxScript::OnLootBoxOpened.Connect([&](LootBoxType, LootBoxPatternType, int) { ++opened; });
        // Fevers begun, and the frames charging one or in its mode, with those of them that allocated.
        int feverRuns = 0;
        uint64_t feverFrames = 0, feverFramesAllocating = 0, lastCount = diagnostics::AllocationCount();
        bool wasInFever = false, wasFeverFrame = false;
        if (fevers)
            world.AddHook(FramePhase::EndOfFrame, [&] {
                const uint64_t count = diagnostics::AllocationCount();
                if (wasFeverFrame) {
                    ++feverFrames;
                    if (count != lastCount) ++feverFramesAllocating;
                }
                const GameplayManager* gameplay = GameplayManager::Instance();
                const ChiselScript* chisel = ChiselScript::CurrentChisel();
                const GameplayType mode = gameplay ? gameplay->CurrentGameplay() : GameplayType::DEFAULT;
                const bool inFever = mode == GameplayType::FEVER || mode == GameplayType::BOXING_GLOVE;
                if (inFever && !wasInFever) ++feverRuns;
                wasInFever = inFever;
                wasFeverFrame = inFever || (chisel && chisel->FeverEffect);
                lastCount = diagnostics::AllocationCount();
            });
        // Bosses destroyed, and the frames of a fight (in PLAY, the boss taunting, hit or attacking), with those that
        // allocated.
        int bossesDestroyed = 0;
        uint64_t bossFrames = 0, bossFramesAllocating = 0, bossCount = diagnostics::AllocationCount();
        const Connection destroyed = Boss::OnBossDestroyed.Connect([&] { ++bossesDestroyed; });
        if (boss)
            world.AddHook(FramePhase::EndOfFrame, [&] {
                const uint64_t count = diagnostics::AllocationCount();
                const LevelManagerScript* levels = LevelManagerScript::Instance();
                const Boss* fighting = levels ? levels->Boss.Get() : nullptr;
                const BossState state = fighting ? fighting->State() : BossState::NOT_ASSIGNED;
                const bool fight = state == BossState::TAUNT || state == BossState::ATTACK || state == BossState::HIT;
                if (fight && GameStateManager::Current() == GameState::PLAY) {
                    ++bossFrames;
                    if (count != bossCount) ++bossFramesAllocating;
                }
                bossCount = diagnostics::AllocationCount();
            });
        // Shavings thrown on the bonus levels.
        int thrown = 0;
        bool wasDigging = false;
        if (bonus)
            world.AddHook(FramePhase::EndOfFrame, [&] {
                const ChiselScript* chisel = ChiselScript::CurrentChisel();
                const bool digging = chisel && chisel->IsDigging();
                if (wasDigging && !digging) ++thrown;
                wasDigging = digging;
            });
        // Coins credited and keys picked up on the coin course.
        int keys = 0, lastCredits = 0;
        uint64_t credited = 0;
        const Connection picked = GameScript::OnKeyCollected.Connect([&](int) { ++keys; });
        if (coins)
            world.AddHook(FramePhase::EndOfFrame, [&] {
                const GameScript* game = GameScript::Instance();
                const int credits = game ? game->Credits() : lastCredits;
                if (credits > lastCredits) credited += static_cast<uint64_t>(credits - lastCredits);
                lastCredits = credits;
            });
        if (!world.Scenes().Load("Main") || (obstacles && !UseObstacleCourse()) ||
            (turningLog && !UseTurningLogCourse()) || (coins && !UseCoinCourse())) {
            status = 1;
        } else {
            // Every level from the first on is a bonus level.
            if (LevelManagerScript* levels = LevelManagerScript::Instance(); bonus && levels) levels->IntervalBonusLevel = 1;
            const Vector2 pointer(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
            if (obstacles || fevers || boss || bonus || coins)
                AutoplayDriver::Install(world, pointer);
            else
                Input::RunScript(MakeAutoplayScript(c_WarmUpFrames + frames, pointer));
            for (uint64_t i = 0; i < c_WarmUpFrames; ++i) world.Frame(c_Dt);
            breaks = opened = wins = losses = logFrames = logsCut = feverRuns = thrown = 0;
            feverFrames = feverFramesAllocating = 0;
            bossesDestroyed = 0;
            bossFrames = bossFramesAllocating = 0;
            keys = 0;
            credited = 0;
            const FrameBenchStats stats = RunFrameBench(world, frames, c_Dt, &diagnostics::AllocationCount);
            std::printf("%s\n", FormatFrameBench(stats).c_str());
            std::printf("level reached: %d\n", LevelManagerScript::CurrentIndex());
            if (turningLog) std::printf("frames on a turning log: %d, turning logs left: %d\n", logFrames, logsCut);
            if (obstacles)
                std::printf("obstacles broken: %d, boxes opened: %d, levels won: %d, lost: %d\n", breaks, opened, wins,
                            losses);
            if (boss)
                std::printf("bosses destroyed: %d, levels won: %d, lost: %d, frames of a fight: %llu, of which "
                            "allocating: %llu\n",
                            bossesDestroyed, wins, losses, static_cast<unsigned long long>(bossFrames),
                            static_cast<unsigned long long>(bossFramesAllocating));
            if (fevers)
                std::printf("%s: %d, frames charging or in it: %llu, of which allocating: %llu; obstacles broken: %d\n",
                            glove ? "glove runs" : "fevers", feverRuns, static_cast<unsigned long long>(feverFrames),
                            static_cast<unsigned long long>(feverFramesAllocating), breaks);
            if (bonus) std::printf("shavings thrown: %d, levels won: %d, lost: %d\n", thrown, wins, losses);
            if (coins)
                std::printf("coins credited: %llu, keys picked up: %d, walls broken: %d, levels won: %d, lost: %d\n",
                            static_cast<unsigned long long>(credited), keys, breaks, wins, losses);
        }
        world.Shutdown();
    }
    Input::Reset();
    Resources::Close();
    return status;
}
