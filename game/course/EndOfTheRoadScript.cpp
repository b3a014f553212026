#include "game/course/EndOfTheRoadScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"

void EndOfTheRoadScript::OnTriggerEnter(engine::Collider& other) {
    if (Stopped) return;
    // The chisel's front trigger is the one meant here; until the chisel has one, any of its colliders counts.
    if (!other.GetObject().GetComponentInParent<ChiselScript>(true)) return;
    const GameState state = GameStateManager::Current();
    if (state == GameState::FINISH || state == GameState::PLAY) Objective::NotifyWin.Raise();
}
