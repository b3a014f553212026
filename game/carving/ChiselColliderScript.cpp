/*
 * Turns contacts of the chisel's front trigger into an event that ChiselScript listens to, looking
 * up its collider on first use.
 */
#include "game/carving/ChiselColliderScript.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/Flow/GameStateManager.h"

engine::Collider* ChiselColliderScript::FrontCollider() {
    if (!HisCollider) HisCollider = GetComponent<engine::Collider>();
    return HisCollider.Get();
}

void ChiselColliderScript::Awake() {
    FrontCollider();
    m_StateManager = GameStateManager::Instance();
}

// Set late in the frame, after ChiselScript::Update has tilted the body.
void ChiselColliderScript::LateUpdate() { GetTransform().SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f)); }

void ChiselColliderScript::OnTriggerEnter(engine::Collider& other) {
    if (GameStateManager::Current() != GameState::PLAY) return;
    OnFrontCollision.Raise(other);
}
