#pragma once
// Draws the mesh of the MeshFilter on its object, sub-mesh i with material slot i.

#include "engine/core/Handle.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class MeshRenderer : public RenderComponent {
public:
    // The mesh's local bounds through the object's transform (the box around the eight moved corners); a
    // zero box at the object's position without a mesh.
    Bounds WorldBounds() const override;
    // The mesh drawn, or null.
    const Mesh* DrawnMesh() const;

    void Collect(DrawList& list, const CameraView& view) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Materials", MaterialSlots());
        v.Field("SortingOrder", SortingOrder);
    }

private:
    MeshFilter* Filter() const;
    mutable Handle<MeshFilter> m_Filter;
};

}  // namespace engine
