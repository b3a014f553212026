#include "game/course/WOFInGameTrigger.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/PathScript.h"
#include "game/foundation/Delay/ExtendedAction.h"

#include <algorithm>

namespace {
constexpr float c_MinimumCheck = 1.0f / 60.0f;
}

void WOFInGameTrigger::OnTriggerEnter(engine::Collider&) { Hit(); }

void WOFInGameTrigger::OnCollisionEnter(const engine::Collision&) { Hit(); }

void WOFInGameTrigger::Hit() {
    if (m_TriggeredOnPath == PathScript::PathCreatedID || GameStateManager::Current() != GameState::PLAY) return;
    m_TriggeredOnPath = PathScript::PathCreatedID;
    engine::Log::Error("Trigger open the WOF");
    if (engine::Animator* anim = _anim.Get()) anim->Play("Die");
    OstrelPackages::Tool::ExtendedAction::Delay(
        this,
        [] {
            // A loss (or any end of the run) within the delay keeps its own screen.
            if (GameStateManager::Current() == GameState::PLAY) GameStateManager::Change(GameState::WOF2D);
        },
        c_OpenDelay)
        // Checked every frame, not at the default whole-second ticks, so it opens on time.
        .Frequency(std::max(engine::Time::DeltaTime(), c_MinimumCheck))
        .Begin();
}
