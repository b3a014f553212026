/*
 * Binds the shared colour smoothing to an interface text; the base keeps the channel values and
 * reaches the text only through the private hooks.
 */
#pragma once
// Eases the colour of an interface text toward NewColor (see ColorSmoothedComponent).

#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"
#include "game/core/Helpers/ColorSmoothedComponent.h"

class ChangeTextColorComponent final : public ColorSmoothedComponent<ChangeTextColorComponent> {
public:
    engine::Handle<engine::UiText> TextComponent;

    template <class V>
    void Visit(V& v) {
        v.Field("TextComponent", TextComponent);
        v.Field("NewColor", NewColor);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

private:
    friend class ColorSmoothedComponent<ChangeTextColorComponent>;
    // A false result makes the base skip the capture and report the animation as finished.
    bool HasTarget() const { return static_cast<bool>(TextComponent); }
    engine::Color ReadColor() const { return TextComponent->GetColor(); }
    // The last write passes exactly NewColor, as the snap falls back to this method.
    void WriteColor(const engine::Color& color) { TextComponent->SetColor(color); }
};
