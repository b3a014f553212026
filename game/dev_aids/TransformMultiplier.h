#pragma once
// A designer's tool for laying things out in a running debug build: on its key (M multiplies, N adds) it
// scales or shifts its object's local position, rotation (Euler angles) and scale, component by component,
// by its nine factors. A shipped build leaves it inert.

#include "engine/core/Component.h"
#include "engine/input/Key.h"

class TransformMultiplier : public engine::Component {
public:
    static constexpr engine::Key c_MultiplyKey = engine::Key::M;
    static constexpr engine::Key c_AddKey = engine::Key::N;

    float m_PosX = 1.0f, m_PosY = 1.0f, m_PosZ = 1.0f;
    float m_RotX = 1.0f, m_RotY = 1.0f, m_RotZ = 1.0f;
    float m_ScaleX = 1.0f, m_ScaleY = 1.0f, m_ScaleZ = 1.0f;

    void ApplyPositionMult();
    void ApplyPositionAdd();

    template <class V>
    void Visit(V& v) {
        v.Field("m_PosX", m_PosX);
        v.Field("m_PosY", m_PosY);
        v.Field("m_PosZ", m_PosZ);
        v.Field("m_RotX", m_RotX);
        v.Field("m_RotY", m_RotY);
        v.Field("m_RotZ", m_RotZ);
        v.Field("m_ScaleX", m_ScaleX);
        v.Field("m_ScaleY", m_ScaleY);
        v.Field("m_ScaleZ", m_ScaleZ);
    }

protected:
    void Update() override;
};
