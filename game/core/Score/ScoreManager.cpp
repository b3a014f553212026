#include "game/core/Score/ScoreManager.h"

#include <algorithm>

void ScoreManager::SetCurrentScore(int value) {
    if (value > 0 && value - m_Score > 0) OnScoreAdded.Raise(value - m_Score);
    m_Score = std::max(0, value);
    OnScoreChanged.Raise(m_Score);
}

void ScoreManager::SetBestScore(int value) { OnBestScoreChanged.Raise(m_BestScore.Set(value)); }

int ScoreManager::Current() {
    const ScoreManager* manager = Instance();
    return manager ? manager->CurrentScore() : 0;
}
