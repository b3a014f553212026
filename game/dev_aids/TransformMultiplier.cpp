/*
 * Changes an object's local position, scale and Euler angles by nine factors, multiplying or
 * adding. Each application starts from the current values, so repeats accumulate: 3 multiplied by
 * 2 becomes 6, then 12. The default factors of 1 are neutral for multiplying, but adding them
 * shifts each component by 1.
 */
#include "game/dev_aids/TransformMultiplier.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void TransformMultiplier::ApplyPositionMult() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() * engine::Vector3(m_PosX, m_PosY, m_PosZ));
    t.SetLocalScale(t.LocalScale() * engine::Vector3(m_ScaleX, m_ScaleY, m_ScaleZ));
    t.SetLocalEulerAngles(t.LocalEulerAngles() * engine::Vector3(m_RotX, m_RotY, m_RotZ));
}

void TransformMultiplier::ApplyPositionAdd() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3(m_PosX, m_PosY, m_PosZ));
    t.SetLocalScale(t.LocalScale() + engine::Vector3(m_ScaleX, m_ScaleY, m_ScaleZ));
    t.SetLocalEulerAngles(t.LocalEulerAngles() + engine::Vector3(m_RotX, m_RotY, m_RotZ));
}

void TransformMultiplier::Update() {
#ifdef SHAVINGS_DEBUG_BUILD
    // If both keys report down in one frame, the multiplication comes first: 3 with factor 2
    // becomes 6, then 8.
    if (engine::Input::KeyDown(c_MultiplyKey)) ApplyPositionMult();
    if (engine::Input::KeyDown(c_AddKey)) ApplyPositionAdd();
#endif
}
