#include "game/course/EndOfTheRoadScript.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "engine/content/ComponentRegistry.h"

#include <typeindex>

bool EndOfTheRoadScript::IsChiselFront(const engine::Collider& other) {
    const engine::Object& object = other.GetObject();
    if (!object.GetComponentInParent<ChiselScript>(true)) return false;
    // The front is the collider whose object carries the chisel's collider script; a chisel built without
    // that script counts with any of its colliders.
    const engine::ComponentType* front = engine::ComponentRegistry::Find("ChiselColliderScript");
    if (!front) return true;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const engine::Component* component = object.ComponentAt(i);
        if (component && !component->IsDestroyed() && std::type_index(typeid(*component)) == front->Type) return true;
    }
    return false;
}

void EndOfTheRoadScript::OnTriggerEnter(engine::Collider& other) {
    if (Stopped) return;
    if (!IsChiselFront(other)) return;
    const GameState state = GameStateManager::Current();
    if (state == GameState::FINISH || state == GameState::PLAY) Objective::NotifyWin.Raise();
}
