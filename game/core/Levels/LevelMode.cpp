/*
 * Decides which levels a mode applies to and turns its goal event into one finish line on the
 * current course. Activation connects the event chosen by the subclass through ListenForGoal, and
 * the event then leads to OnGoalReached. IsActive gates that last step, so an inactive mode may
 * stay connected without acting.
 */
#include "game/core/Levels/LevelMode.h"

#include "engine/core/Log.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/course/Boss.h"
#include "game/course/PathScript.h"

bool LevelMode::IsCurrentMode(int level) const {
    // Tested before the modulo below, which would divide by zero.
    if (m_Frequency <= 0) {
        engine::Log::Error("A level mode starting at level {} has a frequency of {}: it must be positive",
                           m_StartLevelIndex, m_Frequency);
        return false;
    }
    // With a start of 3 and a frequency of 5, levels 3, 8 and 13 match.
    return level >= m_StartLevelIndex && (level - m_StartLevelIndex) % m_Frequency == 0;
}

LevelMode& LevelMode::ActivateGoalListener(bool active) {
    IsActive = active;
    // Connects once; reactivating reuses the connection, so one event does not call OnGoalReached
    // twice.
    if (active && !m_GoalConnection.IsConnected()) m_GoalConnection = ListenForGoal();
    return *this;
}

void LevelMode::OnGoalReached() {
    if (!IsActive) return;
    // Cleared first, so further goal events add no second finish line until the mode is activated
    // again.
    IsActive = false;
    LevelManagerScript* levels = LevelManagerScript::Instance();
    PathScript* path = levels ? levels->CurrentPath.Get() : nullptr;
    if (!path) {
        engine::Log::Warning("The level's goal was reached without a course: no finish line to append");
        return;
    }
    path->AddFinishLine(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
}

engine::Connection LmStandard::ListenForGoal() {
    return LevelManagerScript::OnLengthRecoveryCompleted.Connect([this] { OnGoalReached(); });
}

engine::Connection LmBonus::ListenForGoal() {
    return LevelManagerScript::OnLengthRecoveryCompleted.Connect([this] { OnGoalReached(); });
}

engine::Connection LmBoss::ListenForGoal() {
    return Boss::OnBossDestroyed.Connect([this] { OnGoalReached(); });
}
