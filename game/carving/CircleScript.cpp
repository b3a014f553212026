/*
 * Keeps three independent values of a ring and pushes each change to its line renderer. The Set
 * methods apply a value at once, while the Change methods only record a target and raise a flag
 * that Update works off frame by frame through Ease. Update passes each eased value back to the
 * matching Set method, so stored and drawn values move together. The explosion component sets the
 * start values on a ring first and then asks for the easing.
 */
#include "game/carving/CircleScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

#include <cmath>
#include <numbers>

void CircleScript::Awake() {
    Line = GetComponent<engine::LineRenderer>();
    if (!Line) engine::Log::Warning("The ring {} has no line renderer: it is not drawn", GetObject().Name());
}

void CircleScript::SetRadius(float NewRadius) {
    Radius = NewRadius;
    // The radius is stored before this lookup, so easing still advances and finishes on a ring
    // without a line.
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    const int n = line->PositionCount();
    for (int i = 0; i < n; ++i) {
        // Dividing by n, not n - 1, keeps the last point off the first: 4 points sit at 0, 90, 180
        // and 270 degrees, and the loop closes the gap.
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        line->SetPosition(i, engine::Vector3(std::cos(a), std::sin(a), 0.0f) * Radius);
    }
}

void CircleScript::SetWidth(float NewWidth) {
    Width = NewWidth;
    if (engine::LineRenderer* line = Line.Get()) line->WidthMultiplier = NewWidth;
}

void CircleScript::SetTransparency(float NewTransparency) {
    Transparency = NewTransparency;
    engine::LineRenderer* line = Line.Get();
    if (!line) return;
    engine::Color color = line->StartColor;
    color.a = NewTransparency;
    line->StartColor = color;
    line->EndColor = color;
}

void CircleScript::ChangeRadius(float NewRadius, float SmoothTime) {
    RadiusTarget = NewRadius;
    SmoothTimeRadius = SmoothTime;
    DoRadius = true;
}

void CircleScript::ChangeWidth(float NewWidth, float SmoothTime) {
    WidthTarget = NewWidth;
    SmoothTimeWidth = SmoothTime;
    DoWidth = true;
}

// Easing starts from the Transparency field, which is 0 until set, not from the line's own alpha.
void CircleScript::ChangeTransparency(float NewTransparency, float SmoothTime) {
    TransparencyTarget = NewTransparency;
    SmoothTimeTransparency = SmoothTime;
    DoTransparency = true;
}

void CircleScript::ResetEasing() {
    DoRadius = DoWidth = DoTransparency = false;
    RadiusVelocity = WidthVelocity = TransparencyVelocity = 0.0f;
}

namespace {

// One step of a value's easing; false once it has arrived (the value then is the target).
bool Ease(float& value, float target, float& velocity, float smoothTime, float dt) {
    // Smoothing only creeps toward the target, so this tolerance ends it: 0.9995 heading for 1
    // snaps to 1.
    if (std::abs(value - target) > 0.001f) {
        value = engine::Math::SmoothDamp(value, target, velocity, smoothTime, dt);
        return true;
    }
    value = target;
    return false;
}

}  // namespace

void CircleScript::Update() {
    const float dt = engine::Time::DeltaTime();
    if (DoRadius) {
        float value = Radius;
        DoRadius = Ease(value, RadiusTarget, RadiusVelocity, SmoothTimeRadius, dt);
        SetRadius(value);
    }
    if (DoWidth) {
        float value = Width;
        DoWidth = Ease(value, WidthTarget, WidthVelocity, SmoothTimeWidth, dt);
        SetWidth(value);
    }
    if (DoTransparency) {
        float value = Transparency;
        DoTransparency = Ease(value, TransparencyTarget, TransparencyVelocity, SmoothTimeTransparency, dt);
        SetTransparency(value);
    }
}

void CircleExplosionScript::Start() {
    CircleScript* circle = Circle.Get();
    if (!circle) circle = GetComponent<CircleScript>();
    if (!circle) {
        engine::Log::Warning("The ring explosion {} has no ring", GetObject().Name());
        return;
    }
    circle->SetWidth(StartWidth);
    circle->ChangeWidth(EndWidth, SmoothTime);
    circle->SetRadius(StartRadius);
    circle->ChangeRadius(EndRadius, SmoothTime);
}
