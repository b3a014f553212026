/*
 * Caches the first mesh renderer found from the object's children down; one on the object itself
 * is not considered.
 */
#include "game/carving/Extremity.h"

#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

void Extremity::Awake() {
    for (const engine::Transform* child : GetTransform().Children()) {
        if (auto* renderer = child->GetObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
            m_MeshRenderer = renderer;
            return;
        }
    }
}
