#pragma once
// On the element that starts a level when the wheel of fortune is offered inside levels: the first hit in PLAY
// plays the trigger's "Die" and, 1.5 s later, opens the wheel if the run is still in PLAY. It opens once per
// level: a later hit (a thrown shaving, the chisel again) does nothing, nor does a hit once the run has ended.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class WOFInGameTrigger : public engine::Component {
public:
    static constexpr float c_OpenDelay = 1.5f;

    engine::Handle<engine::Animator> _anim;

    template <class V>
    void Visit(V& v) {
        v.Field("_anim", _anim);
    }

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Hit();

    // The level (path) whose wheel this element opened; elements come back from the pool for later levels.
    int m_TriggeredOnPath = -2;
};
