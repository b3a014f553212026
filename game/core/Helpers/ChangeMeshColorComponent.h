#pragma once
// Eases the main colour of every material of a mesh renderer toward NewColor, starting from the colour of the
// renderer's own first material; the snap also sets each material's "_TintColor" (see ColorSmoothedComponent).

#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Helpers/ColorSmoothedComponent.h"

class ChangeMeshColorComponent final : public ColorSmoothedComponent<ChangeMeshColorComponent> {
public:
    engine::Handle<engine::MeshRenderer> MeshRendererComponent;

    template <class V>
    void Visit(V& v) {
        v.Field("MeshRendererComponent", MeshRendererComponent);
        v.Field("NewColor", NewColor);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

private:
    friend class ColorSmoothedComponent<ChangeMeshColorComponent>;
    bool HasTarget() const { return static_cast<bool>(MeshRendererComponent); }
    engine::Color ReadColor() const;
    void WriteColor(const engine::Color& color);
    void WriteFinalColor(const engine::Color& color);
};
