/*
 * Binds the shared colour smoothing to an interface image; the base decides when to act and calls
 * the private hooks to test, read and write the target.
 */
#pragma once
// Eases the colour of an interface image toward NewColor (see ColorSmoothedComponent).

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/core/Helpers/ColorSmoothedComponent.h"

class ChangeImageColorComponent final : public ColorSmoothedComponent<ChangeImageColorComponent> {
public:
    engine::Handle<engine::UiImage> ImageComponent;

    template <class V>
    void Visit(V& v) {
        v.Field("ImageComponent", ImageComponent);
        v.Field("NewColor", NewColor);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

private:
    friend class ColorSmoothedComponent<ChangeImageColorComponent>;
    // When this turns false the base ends the animation before it dereferences the handle.
    bool HasTarget() const { return static_cast<bool>(ImageComponent); }
    engine::Color ReadColor() const { return ImageComponent->GetColor(); }
    // Also serves the final snap, because no WriteFinalColor is declared here.
    void WriteColor(const engine::Color& color) { ImageComponent->SetColor(color); }
};
