#pragma once
// A ring drawn by a looped line renderer on the same object: its points lie on a circle of Radius in the line's
// own plane. Radius, width and transparency each ease toward a target with critically damped smoothing.
// CircleExplosionScript eases its ring from a start to an end radius and width once, when it starts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class LineRenderer;
}

class CircleScript : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> Line;
    bool DoRadius = false;
    bool DoWidth = false;
    bool DoTransparency = false;
    float Radius = 0.0f;
    float Width = 0.0f;
    float Transparency = 0.0f;
    float RadiusTarget = 0.0f;
    float WidthTarget = 0.0f;
    float TransparencyTarget = 0.0f;
    float SmoothTimeRadius = 0.0f;
    float SmoothTimeWidth = 0.0f;
    float SmoothTimeTransparency = 0.0f;
    float RadiusVelocity = 0.0f;
    float WidthVelocity = 0.0f;
    float TransparencyVelocity = 0.0f;

    void SetRadius(float NewRadius);
    void SetWidth(float NewWidth);
    void SetTransparency(float NewTransparency);
    // The velocity left by earlier easing is kept.
    void ChangeRadius(float NewRadius, float SmoothTime);
    void ChangeWidth(float NewWidth, float SmoothTime);
    void ChangeTransparency(float NewTransparency, float SmoothTime);
    // Stops the easing and its velocities (a kept ring used again starts at rest).
    void ResetEasing();

    template <class V>
    void Visit(V& v) {}

protected:
    void Awake() override;
    void Update() override;
};

class CircleExplosionScript : public engine::Component {
public:
    engine::Handle<CircleScript> Circle;
    float StartWidth = 0.0f;
    float StartRadius = 0.0f;
    float EndWidth = 1.0f;
    float EndRadius = 10.0f;
    float SmoothTime = 0.2f;

    template <class V>
    void Visit(V& v) {
        v.Field("Circle", Circle);
        v.Field("StartWidth", StartWidth);
        v.Field("StartRadius", StartRadius);
        v.Field("EndWidth", EndWidth);
        v.Field("EndRadius", EndRadius);
        v.Field("SmoothTime", SmoothTime);
    }

protected:
    void Start() override;
};
