#pragma once
// The score of the current run and the best score ("BestScore" in the settings store).

#include "engine/core/Event.h"
#include "engine/core/Types.h"
#include "game/core/Flow/PersistedInt.h"
#include "game/core/Flow/SingletonMB.h"

class Breaker;

class ScoreManager : public SingletonMB<ScoreManager> {
public:
    static constexpr std::string_view c_BestScoreKey = "BestScore";

    static inline engine::Event<int> OnBestScoreChanged;
    static inline engine::Event<int> OnScoreChanged;
    // The gain of a write that raised the score.
    static inline engine::Event<int> OnScoreAdded;

    int CurrentScore() const { return m_Score; }
    // A raise reports its gain; the stored score never goes below 0.
    void SetCurrentScore(int value);

    int BestScore() { return m_BestScore.Get(); }
    void SetBestScore(int value);

    // The score of the scene's manager; 0 without one.
    static int Current();

    // Points for a broken object, shown as a floating text where the object shows its texts; nothing when
    // the invincible chisel broke it.
    void ScoreBreak(Breaker& breaker, engine::Component& broken);

    static constexpr int c_BreakPointsPerLevel = 100;
    static constexpr float c_BreakTextSize = 10.0f;

    template <class V>
    void Visit(V&) {}

protected:
    void AwakeSpecific() override;
    void OnDestroySpecific() override;

private:
    PersistedInt m_BestScore{c_BestScoreKey, 0};
    int m_Score = 0;
};
