#pragma once
// A placeholder for a straight section in a course-element template. The course replaces it by a section whose
// length is the marker's z-scale (Lenght steps of 12 units).

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Material;
}

class SectionMarkerScript : public engine::Component {
public:
    static constexpr float c_UnitLenght = 12.0f;

    // In steps of c_UnitLenght world units.
    int Lenght = 2;
    std::shared_ptr<engine::Material> ArrowMaterialRef;
    // A private copy of ArrowMaterialRef, made by IsolateMaterial.
    std::shared_ptr<engine::Material> ArrowMaterial;

    template <class V>
    void Visit(V& v) {
        v.Field("Lenght", Lenght);
        v.Field("ArrowMaterialRef", ArrowMaterialRef);
    }

    // Edit-time tools; nothing calls them during play.
    // The local z-scale becomes Lenght × 12, keeping x and y.
    void SetLenght();
    // Gives the renderer a private copy of ArrowMaterialRef in its second slot.
    void IsolateMaterial();
};
