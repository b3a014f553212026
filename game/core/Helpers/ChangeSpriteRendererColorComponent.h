/*
 * Binds the shared colour smoothing to a sprite renderer; the base holds the running channel
 * values and calls the private hooks to test, read and write the renderer.
 */
#pragma once
// Eases the colour of a sprite renderer toward NewColor (see ColorSmoothedComponent).

#include "engine/core/Handle.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Helpers/ColorSmoothedComponent.h"

class ChangeSpriteRendererColorComponent final : public ColorSmoothedComponent<ChangeSpriteRendererColorComponent> {
public:
    engine::Handle<engine::SpriteRenderer> SpriteRendererComponent;

    template <class V>
    void Visit(V& v) {
        v.Field("SpriteRendererComponent", SpriteRendererComponent);
        v.Field("NewColor", NewColor);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

private:
    // The base calls the hooks below through the derived type, and they are private.
    friend class ColorSmoothedComponent<ChangeSpriteRendererColorComponent>;
    // Checked before each read or write, so the other two hooks may dereference the handle
    // directly.
    bool HasTarget() const { return static_cast<bool>(SpriteRendererComponent); }
    engine::Color ReadColor() const { return SpriteRendererComponent->GetColor(); }
    void WriteColor(const engine::Color& color) { SpriteRendererComponent->SetColor(color); }
};
