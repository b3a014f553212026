#pragma once
// Draws a QuadBatch in its object's local space: the hook for in-world text and icons. Fill Quads() when
// the content changes (not every frame unless it does); each texture of the batch draws with the renderer's
// material, its main texture replaced by the batch's.

#include "engine/render/QuadBatch.h"
#include "engine/render/RenderComponent.h"

namespace engine {

class QuadRenderer : public RenderComponent {
public:
    QuadBatch& Quads() { return m_Quads; }

    Bounds WorldBounds() const override;
    void Collect(DrawList& list, const CameraView& view) override;

    template <class V>
    void Visit(V& v) {
        v.Field("SortingOrder", SortingOrder);
        v.Field("Materials", MaterialSlots());
    }

protected:
    const std::shared_ptr<Material>& DefaultMaterial() const override { return Material::DefaultSprite(); }

private:
    QuadBatch m_Quads;
    Bounds m_LocalBounds;
};

}  // namespace engine
