#include "game/course/EndOfTheRoadScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/carving/ChiselColliderScript.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"

bool EndOfTheRoadScript::IsChiselFront(const engine::Collider& other) {
    const engine::Object& object = other.GetObject();
    const ChiselScript* chisel = object.GetComponentInParent<ChiselScript>(true);
    if (!chisel) return false;
    // The front is the collider whose object carries the chisel's collider script; a chisel built without
    // that script counts with any of its colliders. Looked up by type: a search by name would build a string
    // at every contact.
    if (object.GetComponent<ChiselColliderScript>()) return true;
    return !chisel->GetObject().GetComponentInChildren<ChiselColliderScript>(true);
}

void EndOfTheRoadScript::OnTriggerEnter(engine::Collider& other) {
    if (Stopped) return;
    if (!IsChiselFront(other)) return;
    const GameState state = GameStateManager::Current();
    if (state == GameState::FINISH || state == GameState::PLAY) Objective::NotifyWin.Raise();
}
