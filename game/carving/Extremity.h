#pragma once
// An end cap of a straight section (on the cap templates). The templates carry a kinematic rigid body, made
// dynamic when the chisel knocks the cap off.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}

class Extremity : public engine::Component {
public:
    std::shared_ptr<engine::Material> m_GoldMat;
    // The first mesh renderer among the object's children, looked up when the object is created.
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;

    template <class V>
    void Visit(V& v) {
        v.Field("m_GoldMat", m_GoldMat);
    }

protected:
    void Awake() override;
};
