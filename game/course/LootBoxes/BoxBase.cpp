/*
 * Holds the state shared by the boxes of a row: whether one may open or animate, a delayed win,
 * and the values to restore on reuse. A derived box finds its row first, since the finish-row rule
 * and the row lock go through Pattern. ScheduleWin starts a countdown that Update runs down to
 * Objective::NotifyWin, unless a change to PLAY or a reuse cancels it.
 */
#include "game/course/LootBoxes/BoxBase.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

bool BoxBase::OnFinishRow() const {
    const LootBoxPatternScript* row = Pattern.Get();
    return row && row->PatternType == LootBoxPatternType::FINISH_LINE;
}

bool BoxBase::Openable() const {
    // The flag itself is left alone, so a box closed by this rule answers with its own setting
    // once FINISH begins.
    if (OnFinishRow() && GameStateManager::Current() != GameState::FINISH) return false;
    return IsOpenable;
}

bool BoxBase::Animable() const {
    if (OnFinishRow() && GameStateManager::Current() != GameState::FINISH) return false;
    return IsAnimable;
}

engine::Vector3 BoxBase::EndPosition() const { return engine::Vector3(0.0f, 0.0f, 1.0f) * BoxDepth; }

void BoxBase::LockBox() {
    IsOpenable = false;
    IsAnimable = false;
}

void BoxBase::ScrapeAgainABtest() {
    if (!OnFinishRow() || IsJackpot) return;
    if (!OstrelVeyra::IsRewardedVideoAvailable() || OstrelVeyra::GetPlayerCohort() != "ScrapeAgain") return;
    GameStateManager::Change(GameState::SCRAPE_AGAIN);
}

void BoxBase::FindPattern() {
    const engine::Transform* parent = GetTransform().Parent();
    // Without a parent, or with one that is no row, Pattern is empty and the box follows its flags
    // alone.
    Pattern = parent ? parent->GetObject().GetComponent<LootBoxPatternScript>() : nullptr;
}

void BoxBase::TrackWithCamera() {
    if (CameraScript* camera = CameraScript::Instance()) camera->Track(&GetTransform(), 0.5f, 0.0f);
}

void BoxBase::LockRowAndSelf() {
    if (LootBoxPatternScript* row = Pattern.Get()) row->LockAllBoxes();
    // Also covers a box that has no row.
    LockBox();
}

void BoxBase::NoteBuilt() {
    // Only the first call records, so later calls cannot overwrite the built values with ones
    // changed by play.
    if (m_BuiltNoted) return;
    m_BuiltNoted = true;
    m_Built = {IsOpenable, IsAnimable, IsJackpot, IsDeadly, BoxDepth};
}

void BoxBase::ResetForReuse() {
    // A box that never noted its values keeps its current flags and depth; only the pending win is
    // dropped.
    if (m_BuiltNoted) {
        IsOpenable = m_Built.Openable;
        IsAnimable = m_Built.Animable;
        IsJackpot = m_Built.Jackpot;
        IsDeadly = m_Built.Deadly;
        BoxDepth = m_Built.Depth;
    }
    m_PendingWin = -1.0f;
}

// Paired with OnDisable, so the event holds no handler for a disabled box.
void BoxBase::OnEnable() { GameStateManager::OnGameStateChanged.Add<&BoxBase::OnGameStateChanged>(this); }

void BoxBase::OnDisable() { GameStateManager::OnGameStateChanged.Remove<&BoxBase::OnGameStateChanged>(this); }

void BoxBase::OnGameStateChanged(GameState state) {
    if (state == GameState::PLAY) m_PendingWin = -1.0f;
}

void BoxBase::Update() {
    // Negative means nothing is pending; a delay of 0 is still a win, raised at the next update.
    if (m_PendingWin < 0.0f) return;
    m_PendingWin -= engine::Time::DeltaTime();
    // A delay of 0.05 with steps of 0.02 leaves 0.03, 0.01, then -0.01, and wins on the third
    // update.
    if (m_PendingWin > 0.0f) return;
    // Cleared before raising, so the win goes out once and a delay scheduled by a listener is not
    // overwritten.
    m_PendingWin = -1.0f;
    Objective::NotifyWin.Raise();
}

std::shared_ptr<engine::Material> BoxBase::MakeTint(const std::shared_ptr<engine::Material>& material,
                                                   const engine::Color& color) {
    if (!material) return nullptr;
    // The colour goes on a copy, so other users of the source material keep theirs.
    auto tint = std::make_shared<engine::Material>(material->GetShader(), *material);
    tint->SetColor(color);
    return tint;
}
