// Heap allocations in the shipped scene "Main" as played by the autoplay driver, at 30 frames a second with the
// null renderer and the physics (the screens aside: their score gains digits in so long a run): once fevers (their
// charge, dash and end) have been through, the next ones allocate nothing, and on bonus levels, once a few
// shavings have been thrown, the next ones are cut, grow, are thrown and end without allocating: shavings come
// from a pool warmed as the level starts.

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Curve.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/diagnostics/AllocationCounter.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Screen.h"
#include "game/carving/ChiselLivesManager.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/GameplayManager.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Flow/Objective.h"
#include "game/carving/ShavingPhysicsAids.h"
#include "game/carving/SpiralScrit.h"
#include "game/course/AutoplayScript.h"
#include "game/course/Boss.h"
#include "game/course/MagnetCollectable.h"
#include "game/course/PathScript.h"
#include "game/course/PhysicsLayers.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/sdk_bridge/OstrelVeyraRoot.h"
#include "tests/game/core/MainSceneSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr float c_Frame = 1.0f / 30.0f;

class PlayAllocationTest : public ::testing::Test {
protected:
    // `level`: where the saved progress starts; `cohort`: the player's cohort, none when empty.
    void Start(int level, const std::string& cohort = {}) {
        m_Folder = engine::DataFolder::Open(m_Data.Path());
        m_Folder->Write("settings.json", "{\"Level\": " + std::to_string(level) + "}");
        m_Folder->Write("sdk-local.json", R"({"RewardedVideo": {"Available": false}})");
        engine::Settings::Open(*m_Folder);
        engine::DataFolder::SetCurrent(m_Folder);
        OstrelVeyra::SetBackend(nullptr);
        OstrelVeyra::SetCohortOverride(cohort);
        PathScript::PathCreatedID = -1;
        engine::Time::SetTimeScale(1.0f);

        game_testing::PrepareMainScene(World);
        m_Renderer = std::make_unique<engine::Renderer>(World, engine::RenderBackend::Null);
        ASSERT_TRUE(PhysicsLayers::Apply(World));
        engine::Input::Reset();
        engine::Input::Install(World);
        World.CreateObject(std::string(OstrelVeyra::c_RootName)).AddComponent<OstrelVeyraRoot>();
        ASSERT_TRUE(World.Scenes().Load("Main"));
        m_Driver = AutoplayDriver::Install(
            World, engine::Vector2(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.3f));
    }

    ~PlayAllocationTest() override {
        World.Shutdown();
        m_Renderer.reset();
        engine::Input::Reset();
        engine::Resources::Close();
        engine::Settings::Close();
        engine::DataFolder::SetCurrent(std::nullopt);
        ABTestLoader::General() = {};
        OstrelVeyra::SetCohortOverride({});
    }

    // One frame; true when the run was in play all through it: no level began or ended in it and the finish line
    // was not put in in it.
    bool PlayFrame() {
        // On the menu, what its start button does (the screens are not drawn here).
        if (GameStateManager::Current() == GameState::IDLE)
            if (GameScript* game = GameScript::Instance()) game->StartGame();
        const bool before = GameStateManager::Current() == GameState::PLAY;
        const bool finishDue = FinishLineDue();
        World.Frame(c_Frame);
        const GameState state = GameStateManager::Current();
        // Won or lost: the next level (or the same again) from the menu, as a player would.
        if (state == GameState::WIN || state == GameState::LOSE)
            if (GameScript* game = GameScript::Instance()) game->MainMenu();
        return before && GameStateManager::Current() == GameState::PLAY && FinishLineDue() == finishDue;
    }

    // The level's length has been dug: its finish line is on the course.
    static bool FinishLineDue() {
        LevelManagerScript* levels = LevelManagerScript::Instance();
        return !levels || levels->LenghtRecovered() >= levels->GetLenghtToDig();
    }

    // The chisel took a new shaving in the frame just played (`before`: the one it held before it).
    static bool CutAShaving(const SpiralScrit* before) {
        const ChiselScript* chisel = ChiselScript::CurrentChisel();
        const SpiralScrit* held = chisel ? chisel->CurrentSpiral.Get() : nullptr;
        return held && held != before;
    }
    static const SpiralScrit* Held() {
        const ChiselScript* chisel = ChiselScript::CurrentChisel();
        return chisel ? chisel->CurrentSpiral.Get() : nullptr;
    }

    static int Lives() {
        const ChiselLivesManager* lives = ChiselLivesManager::Instance();
        return lives ? lives->LivesCount() : 0;
    }

    static bool FeverFrame() {
        const GameplayManager* gameplay = GameplayManager::Instance();
        const ChiselScript* chisel = ChiselScript::CurrentChisel();
        return (gameplay && gameplay->CurrentGameplay() == GameplayType::FEVER) || (chisel && chisel->FeverEffect);
    }

    engine::World World;

private:
    testing_support::TempDir m_Data;
    std::optional<engine::DataFolder> m_Folder;
    std::unique_ptr<engine::Renderer> m_Renderer;
    std::shared_ptr<AutoplayDriver> m_Driver;
};

// Fevers charged by every 6-unit shaving: after five whole fevers, the frames of the next ones (charging rings,
// shake, burst, the dash with its wave, trails, streaks and the multiplier climbing, the shavings cut in them,
// and the end) allocate nothing.
TEST_F(PlayAllocationTest, FeversAllocateNothingOnceSomeHaveRun) {
    ABTestLoader::General().FeverTriggerLength = 6.0f;
    ABTestLoader::General().FeverTriggerDelay = 1.5f;
    Start(6);
    // A level too long to finish: the finish line and its boxes stay out of this.
    LevelManagerScript::Instance()->LenghtToDig =
        std::make_shared<engine::Curve>(engine::Curve::Linear(0.0f, 1e6f, 100.0f, 1e6f));

    int fevers = 0, measuredFevers = 0, cuts = 0;
    uint64_t measuredFrames = 0, allocated = 0;
    bool wasInFever = false;
    for (int frame = 0; frame < 30 * 480 && measuredFevers < 2; ++frame) {
        const bool fever = FeverFrame();
        const SpiralScrit* before = Held();
        const engine::diagnostics::AllocationScope allocations;
        const bool played = PlayFrame();
        const bool cut = CutAShaving(before);
        const GameplayManager* gameplay = GameplayManager::Instance();
        const bool inFever = gameplay && gameplay->CurrentGameplay() == GameplayType::FEVER;
        if (wasInFever && !inFever && ++fevers > 5) ++measuredFevers;
        wasInFever = inFever;
        if (fevers < 5 || !played || !(fever || FeverFrame())) continue;
        ++measuredFrames;
        if (cut) ++cuts;
        allocated += allocations.Count();
        if (allocations.Count() > 0) ADD_FAILURE() << allocations.Count() << " allocations in fever frame " << frame;
    }
    EXPECT_EQ(measuredFevers, 2);
    EXPECT_GT(measuredFrames, 60u);
    EXPECT_GT(cuts, 0) << "frames that cut a shaving were measured";
    EXPECT_EQ(allocated, 0u);
}

// Every level a bonus level from level 4, where the chisel cuts floating shavings that throw coin fountains:
// after a few shavings, the frames in which the next ones are cut, grow, are thrown, float and end allocate
// nothing.
TEST_F(PlayAllocationTest, BonusShavingsAllocateNothingOnceSomeHaveBeenThrown) {
    Start(4);
    LevelManagerScript* levels = LevelManagerScript::Instance();
    levels->IntervalBonusLevel = 1;
    levels->LenghtToDig = std::make_shared<engine::Curve>(engine::Curve::Linear(0.0f, 1e6f, 100.0f, 1e6f));

    int thrown = 0, measuredShavings = 0, cuts = 0;
    uint64_t measuredFrames = 0, allocated = 0;
    bool wasDigging = false, floated = false;
    for (int frame = 0; frame < 30 * 600 && measuredShavings < 12; ++frame) {
        const SpiralScrit* before = Held();
        const engine::diagnostics::AllocationScope allocations;
        const bool played = PlayFrame();
        const bool cut = CutAShaving(before);
        const ChiselScript* chisel = ChiselScript::CurrentChisel();
        const bool digging = chisel && chisel->IsDigging();
        if (const SpiralScrit* held = chisel ? chisel->CurrentSpiral.Get() : nullptr)
            floated = floated || held->GetComponent<Floater>();
        if (wasDigging && !digging && ++thrown > 4) ++measuredShavings;
        wasDigging = digging;
        if (thrown < 4 || !played) continue;
        ++measuredFrames;
        if (cut) ++cuts;
        allocated += allocations.Count();
        if (allocations.Count() > 0) ADD_FAILURE() << allocations.Count() << " allocations in frame " << frame;
    }
    EXPECT_TRUE(floated) << "the bonus levels' floating shavings were cut";
    EXPECT_EQ(measuredShavings, 12);
    EXPECT_GT(measuredFrames, 60u);
    EXPECT_GE(cuts, 10) << "frames that cut a shaving were measured";
    EXPECT_EQ(allocated, 0u);
}

// Level 5 under "BossLevel", played again after every win: once three bosses have been destroyed, the next fights
// (taunts, hits with their coin fountains, attacks throwing their three elements, the shavings thrown at it and
// at what it throws) allocate nothing.
TEST_F(PlayAllocationTest, BossFightsAllocateNothingOnceSomeHaveBeenWon) {
    Start(5, "BossLevel");
    int destroyed = 0, hits = 0, attacks = 0;
    const engine::Connection counted = Boss::OnBossDestroyed.Connect([&] { ++destroyed; });
    // A chisel broken on what the boss threw (its run lost, or a life spent) shatters: no part of the fight.
    bool broke = false;
    const engine::Connection lost = Objective::NotifyLose.Connect([&](float) { broke = true; });
    uint64_t measuredFrames = 0, allocated = 0;
    BossState last = BossState::NOT_ASSIGNED;
    // The same boss level again after a win, set before the menu builds the next course.
    World.AddHook(engine::FramePhase::EndOfFrame, [] {
        if (GameStateManager::Current() == GameState::WIN) LevelManagerScript::Instance()->SetCurrentLevelIndex(5);
    });
    for (int frame = 0; frame < 30 * 900 && destroyed < 5; ++frame) {
        broke = false;
        const int lives = Lives();
        const engine::diagnostics::AllocationScope allocations;
        const bool played = PlayFrame() && !broke && Lives() >= lives;
        const LevelManagerScript* levels = LevelManagerScript::Instance();
        const Boss* boss = levels ? levels->Boss.Get() : nullptr;
        const BossState state = boss ? boss->State() : BossState::NOT_ASSIGNED;
        if (destroyed < 3 || !played) continue;
        if (state != last && state == BossState::HIT) ++hits;
        if (state != last && state == BossState::ATTACK) ++attacks;
        last = state;
        if (state != BossState::TAUNT && state != BossState::ATTACK && state != BossState::HIT) continue;
        ++measuredFrames;
        allocated += allocations.Count();
        if (allocations.Count() > 0)
            ADD_FAILURE() << allocations.Count() << " allocations in frame " << frame << " (boss "
                          << BossStateName(state) << ")";
    }
    EXPECT_EQ(destroyed, 5) << "two more bosses were destroyed after the first three";
    EXPECT_GE(hits, 4) << "hits were measured";
    EXPECT_GE(attacks, 2) << "attacks were measured";
    EXPECT_GT(measuredFrames, 300u);
    EXPECT_EQ(allocated, 0u);
}

// Level 1 under "MagnetWrecks": the bricks of the walls the chisel breaks rise, fly into the chisel and are caught
// next to it (switched off there), one after another, wall after wall.
TEST_F(PlayAllocationTest, WreckPiecesOfBrokenWallsReachTheChisel) {
    Start(1, "MagnetWrecks");
    std::vector<MagnetCollectable*> pieces, lastPieces;
    // Whether each piece was closing in on the chisel, and still shown, at the end of the last frame.
    std::vector<bool> closingIn;
    int caught = 0;
    for (int frame = 0; frame < 30 * 120 && caught < 40; ++frame) {
        PlayFrame();
        pieces.clear();
        World.FindObjectsOfType(pieces, true);
        const ChiselScript* chisel = ChiselScript::CurrentChisel();
        for (MagnetCollectable* piece : pieces) {
            const auto seen = std::find(lastPieces.begin(), lastPieces.end(), piece);
            if (seen == lastPieces.end() || !closingIn[static_cast<size_t>(seen - lastPieces.begin())]) continue;
            if (piece->GetObject().ActiveInHierarchy()) continue;
            ++caught;
            ASSERT_TRUE(chisel);
            EXPECT_LT(glm::distance(piece->GetTransform().Position(), chisel->ChiselTransform().Position()), 6.0f)
                << "a piece is caught next to the chisel";
        }
        lastPieces = pieces;
        closingIn.clear();
        for (const MagnetCollectable* piece : pieces)
            closingIn.push_back(piece->State() == MagnetState::Attracted && piece->GetObject().ActiveInHierarchy());
    }
    EXPECT_GE(caught, 40) << "the bricks of a few walls reached the chisel";
}

}  // namespace
