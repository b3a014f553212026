#pragma once
// A square outline around a plate that grows outward, thickens and fades once its delays pass, then destroys
// its object when nearly transparent (or switches it off, for an owner that shows it again). The line renderer draws the four corners as a closed loop in the
// object's local plane.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"

#include <memory>

class SquareLineScript : public engine::Component {
public:
    // Shared by every outline.
    static inline const engine::Shader* LineShader = nullptr;

    engine::Color LineColor = engine::Color::White();
    engine::Handle<engine::LineRenderer> Line;
    float Retard = 0.0f;
    // Half width and half length of the inner square.
    engine::Vector2 Shape{0.0f};
    float ScaleInit = 0.0f, ScaleCible = 0.0f, SmoothTimeScale = 0.0f;
    float WidthInit = 0.0f, WidthCible = 0.0f, SmoothTimeWidth = 0.0f;
    float TransparencyRetard = 0.0f;
    float TransparencyInit = 1.0f, TransparencyCible = 0.0f, SmoothTimeTransparency = 0.0f;
    std::shared_ptr<engine::Material> LineMaterial;
    float Temps = 0.0f;
    float Scale = 0.0f, Width = 0.0f, Transparency = 1.0f;
    float Velocity1 = 0.0f, Velocity2 = 0.0f, Velocity3 = 0.0f;
    // Kept by its owner and shown again: switched off when it has faded instead of destroyed.
    bool Recycled = false;

    // From the start again (its delays and initial values), shown.
    void Restart();

    template <class V>
    void Visit(V& v) {
        v.Field("LineColor", LineColor);
        v.Field("Line", Line);
        v.Field("Retard", Retard);
        v.Field("Shape", Shape);
        v.Field("ScaleInit", ScaleInit);
        v.Field("ScaleCible", ScaleCible);
        v.Field("SmoothTimeScale", SmoothTimeScale);
        v.Field("WidthInit", WidthInit);
        v.Field("WidthCible", WidthCible);
        v.Field("SmoothTimeWidth", SmoothTimeWidth);
        v.Field("TransparencyRetard", TransparencyRetard);
        v.Field("TransparencyInit", TransparencyInit);
        v.Field("TransparencyCible", TransparencyCible);
        v.Field("SmoothTimeTransparency", SmoothTimeTransparency);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};
