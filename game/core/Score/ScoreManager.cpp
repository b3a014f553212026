/*
 * Holds the run's score and tells listeners of changes through static events. Each break reported
 * by Breaker::OnBreak reaches ScoreBreak, which works out the points, adds them through
 * SetCurrentScore and asks for a floating text. The subscription made on awake is removed on
 * destroy, so the event does not keep a destroyed manager.
 */
#include "game/core/Score/ScoreManager.h"

#include "engine/core/Object.h"
#include "game/carving/Breaker.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/ITextDisplayable.h"
#include "game/core/Score/TextDisplayManager.h"

#include <algorithm>
#include <charconv>
#include <limits>

void ScoreManager::SetCurrentScore(int value) {
    // Raised before m_Score changes, so a listener reading CurrentScore here still gets the old
    // score. Going from 300 to 500 reports 200; a drop reports nothing.
    if (value > 0 && value - m_Score > 0) OnScoreAdded.Raise(value - m_Score);
    m_Score = std::max(0, value);
    OnScoreChanged.Raise(m_Score);
}

void ScoreManager::SetBestScore(int value) { OnBestScoreChanged.Raise(m_BestScore.Set(value)); }

int ScoreManager::Current() {
    const ScoreManager* manager = Instance();
    return manager ? manager->CurrentScore() : 0;
}

void ScoreManager::AwakeSpecific() { Breaker::OnBreak.Add<&ScoreManager::ScoreBreak>(this); }

void ScoreManager::OnDestroySpecific() { Breaker::OnBreak.Remove<&ScoreManager::ScoreBreak>(this); }

void ScoreManager::ScoreBreak(Breaker& breaker, engine::Component& broken) {
    if (const auto* chisel = dynamic_cast<const ChiselScript*>(&breaker); chisel && chisel->InvincibilityON()) return;

    engine::Vector3 position = broken.GetTransform().Position();
    // The two types are unrelated, so the dynamic cast looks across the whole object for the
    // interface.
    if (const auto* displayable = dynamic_cast<const ITextDisplayable*>(&broken))
        if (const TextPlaceHolder* placeholder = displayable->GetTextPlaceHolder())
            position = placeholder->GetTransform().Position();

    // Level index 3 gives 300 points. The wider type keeps the product from overflowing before it
    // is clamped, and a negative index gives 0.
    const long long points = static_cast<long long>(LevelManagerScript::CurrentIndex()) * c_BreakPointsPerLevel;
    const int clamped = static_cast<int>(std::clamp<long long>(points, 0, std::numeric_limits<int>::max()));
    SetCurrentScore(static_cast<int>(std::min<long long>(static_cast<long long>(m_Score) + clamped,
                                                         std::numeric_limits<int>::max())));

    char text[16];
    const auto written = std::to_chars(text, text + sizeof text, clamped);
    if (TextDisplayManager* texts = TextDisplayManager::Instance())
        texts->Display(std::string_view(text, static_cast<size_t>(written.ptr - text)), position, c_BreakTextSize);
}
