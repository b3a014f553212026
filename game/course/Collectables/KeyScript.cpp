/*
 * Counts a key when the chisel touches it, then hides the object until it is used again. Awake
 * records the built rotation and the colliders; the trigger sets the taken flag, turns those
 * colliders off and deactivates the object, and ResetForReuse undoes all of it.
 */
#include "game/course/Collectables/KeyScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/course/Collectables/CoinsTarget.h"

void KeyScript::Awake() {
    PathObjectScript::Awake();
    m_BuiltRotation = GetTransform().LocalRotation();
    m_Colliders.clear();
    for (engine::Collider* collider : GetObject().GetComponentsInChildren<engine::Collider>(true))
        m_Colliders.emplace_back(collider);
}

void KeyScript::SetSolid(bool solid) {
    for (const auto& collider : m_Colliders)
        if (engine::Collider* c = collider.Get()) c->SetEnabled(solid);
}

void KeyScript::OnTriggerEnter(engine::Collider& other) {
    if (m_Taken) return;
    const GameState state = GameStateManager::Current();
    // Returning before the flag is set leaves the key takeable: a touch in another state does not
    // use it up.
    if (state != GameState::PLAY && state != GameState::FINISH) return;
    if (!Collectables::IsChisel(other.GetObject())) return;
    m_Taken = true;
    SetSolid(false);
    if (GameScript* game = GameScript::Instance()) game->SetKeyCollected(game->KeyCollected() + 1);
    const engine::Vector3 at = GetTransform().Position();
    Collectables::PlayPickUpEffects(at, at);
    GetObject().SetActive(false);
}

void KeyScript::ResetForReuse() {
    m_Taken = false;
    GetTransform().SetLocalRotation(m_BuiltRotation);
    SetSolid(true);
    GetObject().SetActive(true);
}
