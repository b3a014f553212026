/*
 * Counts what happens in a run twice over: into the shared record CurrentRunData and as steps of
 * missions. Init subscribes the handlers to the events of other classes, OnDestroySpecific takes
 * them off again, and m_Listening keeps the two paired. In between, the handlers add to the record
 * until a change to IDLE replaces it with an empty one.
 */
#include "game/core/Score/TrackerManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/carving/Breaker.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Score/Constant.h"
#include "game/core/Score/ScoreManager.h"
#include "game/course/LootBoxes/LootBoxScript.h"
#include "game/meta_packages/Missions/MissionManager.h"

#include <algorithm>

namespace {

// Walls and saws are told apart by the name content knows them by, so counting them needs nothing of theirs.
constexpr std::string_view c_WallType = "WallScript";
constexpr std::string_view c_SawType = "SawScript";

// Compares the registered name exactly, so a type registered under another name does not count,
// even if it derives from the wanted one. A component without a registered type matches nothing.
bool IsOfType(const engine::Component& component, std::string_view name) {
    const engine::ComponentType* type = engine::ComponentRegistry::Of(component);
    return type && type->Name == name;
}

// Without a mission manager the step is dropped, while the caller still counts into the run
// record.
void IncrementMission(std::string_view id, int amount) {
    if (auto* missions = OstrelPackages::Tool::MissionManager::Instance()) missions->IncrementValue(id, amount);
}

}  // namespace

std::string RunData::ToString() const {
    return "Destroy chisel " + std::to_string(NbDestroyedWithChisel) + "\nDestroy Spiral " +
           std::to_string(NbDestroyedWithSpiral) + "\nCoins collected " + std::to_string(NbCoinsCollected) +
           "\nWall destroy " + std::to_string(NbWallDestroyed) + "\nSaw destroy " + std::to_string(NbSawDestroyed) +
           "\nScore " + std::to_string(Score) + "\n";
}

void TrackerManager::Init() {
    // A second subscription could count each event twice.
    if (m_Listening) return;
    m_Listening = true;
    GameStateManager::OnGameStateChanged.Add<&TrackerManager::OnGameStateChanged>(this);
    Breaker::OnBreak.Add<&TrackerManager::OnBreak>(this);
    ScoreManager::OnScoreAdded.Add<&TrackerManager::OnScoreAdded>(this);
    GameScript::OnCreditsAdded.Add<&TrackerManager::OnCreditsAdded>(this);
    LootBoxScript::OnLootBoxOpened.Add<&TrackerManager::OnLootBoxOpened>(this);
}

void TrackerManager::OnDestroySpecific() {
    if (!m_Listening) return;
    m_Listening = false;
    // The events are static and outlive this tracker, so each handler added in Init has to be
    // removed here, or a later event would call into a destroyed object.
    GameStateManager::OnGameStateChanged.Remove<&TrackerManager::OnGameStateChanged>(this);
    Breaker::OnBreak.Remove<&TrackerManager::OnBreak>(this);
    ScoreManager::OnScoreAdded.Remove<&TrackerManager::OnScoreAdded>(this);
    GameScript::OnCreditsAdded.Remove<&TrackerManager::OnCreditsAdded>(this);
    LootBoxScript::OnLootBoxOpened.Remove<&TrackerManager::OnLootBoxOpened>(this);
}

void TrackerManager::OnGameStateChanged(GameState state) {
    // The reset waits for IDLE, so a finished run's figures stay readable until then. The record
    // is assigned in place, so a pointer from Run() still points at it and now sees zeros.
    if (state == GameState::IDLE) CurrentRunData = RunData();
}

// Breaker and broken thing are counted separately: a wall broken by the chisel adds 1 to
// NbDestroyedWithChisel, 1 to NbWallDestroyed and 1 to the wall mission. Anything other than a
// wall or saw adds only to the breaker's count.
void TrackerManager::OnBreak(Breaker& breaker, engine::Component& broken) {
    if (dynamic_cast<ChiselScript*>(&breaker))
        ++CurrentRunData.NbDestroyedWithChisel;
    else if (dynamic_cast<SpiralScrit*>(&breaker))
        ++CurrentRunData.NbDestroyedWithSpiral;

    if (IsOfType(broken, c_WallType)) {
        IncrementMission(Constant::MISSION::c_BREAK_WALL, 1);
        ++CurrentRunData.NbWallDestroyed;
    } else if (IsOfType(broken, c_SawType)) {
        IncrementMission(Constant::MISSION::c_BREAK_SAW, 1);
        ++CurrentRunData.NbSawDestroyed;
    }
}

void TrackerManager::OnScoreAdded(int gain) {
    IncrementMission(Constant::MISSION::c_SCORE_POINT, gain);
    CurrentRunData.Score += gain;
}

void TrackerManager::OnLootBoxOpened(LootBoxType box, LootBoxPatternType pattern, int amount) {
    IncrementMission(Constant::MISSION::c_HIT_LootBox, 1);
    // A JACKPOT box with the FINISH_LINE pattern and an amount of 50 steps both missions by 1 and
    // adds 50 to EndCoinsCollected; NbCoinsCollected is not touched here.
    if (box == LootBoxType::JACKPOT) IncrementMission(Constant::MISSION::c_HIT_JACKPOT, 1);
    if (pattern == LootBoxPatternType::FINISH_LINE) CurrentRunData.EndCoinsCollected += amount;
}

void TrackerManager::OnCreditsAdded(int amount) {
    // One step of the mission per gain, whatever its size.
    IncrementMission(Constant::MISSION::c_COLLECT_COINS, 1);
    CurrentRunData.NbCoinsCollected += amount;
}

void TrackerManager::SetLargestRoll(int rollSize) {
    CurrentRunData.LargestRoll = std::max(CurrentRunData.LargestRoll, rollSize);
}

void TrackerManager::LogRun() { engine::Log::Info("{}", Current().ToString()); }
