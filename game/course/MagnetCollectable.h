#pragma once
// A wreck piece (a brick of a broken wall, a piece of a broken saw) that the wreck magnet can pull to the chisel.
// For now it only takes the request: StartMagnet remembers the target and the delay, and the piece stays plain
// physics debris, as it does outside the cohort "MagnetWrecks". The pull itself comes with the magnet.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

enum class MagnetState { Waiting = 0, Levitate = 1, Attracted = 2 };

class MagnetCollectable : public engine::Component {
public:
    MagnetState State() const { return m_State; }

    // With a target, it replaces the one the piece flies to; the pull starts `_Delay` seconds later.
    void StartMagnet(float _Delay, engine::Transform* _Target) {
        if (_Target) m_Target = &_Target->GetObject();
        m_MagnetDelay = _Delay;
        m_MagnetRequested = true;
    }

    bool MagnetRequested() const { return m_MagnetRequested; }
    float MagnetDelay() const { return m_MagnetDelay; }
    engine::Transform* Target() const {
        engine::Object* target = m_Target.Get();
        return target ? &target->GetTransform() : nullptr;
    }

    template <class V>
    void Visit(V& v) {}

protected:
    // A piece taken from its pool again waits for a new request.
    void OnEnable() override {
        m_State = MagnetState::Waiting;
        m_MagnetRequested = false;
    }

private:
    MagnetState m_State = MagnetState::Waiting;
    engine::Handle<engine::Object> m_Target;  // its transform is what the piece flies to
    float m_MagnetDelay = 0.0f;
    bool m_MagnetRequested = false;
};
