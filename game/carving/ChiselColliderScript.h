#pragma once
// The chisel's front trigger. It reports what the chisel runs into, in PLAY only (nothing is hit once the
// finish stretch or a menu has begun), and keeps a world rotation of zero so it never tilts with the body.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace engine {
class Collider;
}
class GameStateManager;

class ChiselColliderScript : public engine::Component {
public:
    engine::Event<engine::Collider&> OnFrontCollision;
    engine::Handle<engine::Collider> HisCollider;
    GameStateManager* m_StateManager = nullptr;

    // Its own collider, also when asked before it woke.
    engine::Collider* FrontCollider();

    template <class V>
    void Visit(V&) {}

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;
    void LateUpdate() override;
};
