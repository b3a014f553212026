#pragma once
// The colour members of MyLib's animation family: the colour is captured when the component starts acting,
// each channel is smoothed as a stored value and written over the target every frame, and the component snaps
// once every channel is within 0.01 of NewColor (see SmoothedComponent).
//
// Derived classes (final) provide:
//   bool HasTarget() const;            // false once the recoloured component is gone: nothing more to do
//   engine::Color ReadColor() const;
//   void WriteColor(const engine::Color& color);
//   void WriteFinalColor(const engine::Color& color);   // the snap (by default WriteColor)

#include "engine/core/Math.h"
#include "engine/core/Types.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/SmoothedComponent.h"

template <class Derived>
class ColorSmoothedComponent : public SmoothedComponent<Derived> {
public:
    engine::Color NewColor = engine::Color::White();
    float R = 0.0f, G = 0.0f, B = 0.0f, A = 0.0f;
    float VelocityR = 0.0f, VelocityG = 0.0f, VelocityB = 0.0f, VelocityA = 0.0f;

protected:
    void WriteFinalColor(const engine::Color& color) { Self().WriteColor(color); }

private:
    friend class SmoothedComponent<Derived>;

    Derived& Self() { return static_cast<Derived&>(*this); }

    void Capture() {
        if (!Self().HasTarget()) return;
        const engine::Color color = Self().ReadColor();
        R = color.r;
        G = color.g;
        B = color.b;
        A = color.a;
    }

    bool Advance(float dt) {
        if (!Self().HasTarget()) return true;
        using engine::Math::SmoothDamp;
        const float smoothTime = this->SmoothTime;
        R = SmoothDamp(R, NewColor.r, VelocityR, smoothTime, dt);
        G = SmoothDamp(G, NewColor.g, VelocityG, smoothTime, dt);
        B = SmoothDamp(B, NewColor.b, VelocityB, smoothTime, dt);
        A = SmoothDamp(A, NewColor.a, VelocityA, smoothTime, dt);
        const engine::Color written{R, G, B, A};
        Self().WriteColor(written);
        if (!MyLib::IsSameColor(written, NewColor, 1.0f)) return false;
        Self().WriteFinalColor(NewColor);
        return true;
    }
};
