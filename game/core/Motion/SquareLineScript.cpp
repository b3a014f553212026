/*
 * Runs a square outline through its life on one clock, Temps. Once Retard has passed, size and
 * width ease towards their targets; once TransparencyRetard has passed too, counted from the same
 * zero, the alpha eases as well and ends the outline. The eased values and their velocities carry
 * over from frame to frame, so Restart has to reset them together with the clock.
 */
#include "game/core/Motion/SquareLineScript.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Shader.h"

void SquareLineScript::Awake() {
    // The shader is static, so the first outline to wake looks it up and later ones reuse it.
    if (!LineShader) LineShader = engine::Shader::Find("UI/Default");
    if (!LineShader) LineShader = &engine::Shader::UIDefault();
    Scale = ScaleInit;
    Width = WidthInit;
    Transparency = TransparencyInit;
}

void SquareLineScript::Start() {
    LineMaterial = engine::Material::Create(*LineShader, "SquareLine");
    LineMaterial->SetColor(LineColor);
    if (engine::LineRenderer* line = Line.Get()) line->SetMaterial(LineMaterial);
}

void SquareLineScript::Update() {
    using engine::Math::SmoothDamp;
    const float dt = engine::Time::DeltaTime();
    Temps += dt;
    if (Temps < Retard) return;
    engine::LineRenderer* line = Line.Get();

    Scale = SmoothDamp(Scale, ScaleCible, Velocity1, SmoothTimeScale, dt);
    // Scale is an offset added to each half side, not a factor: a Shape.x of 2 with a Scale of 0.5
    // puts the corners at x = -2.5 and 2.5.
    const float x = Shape.x + Scale;
    const float y = Shape.y + Scale;
    Width = SmoothDamp(Width, WidthCible, Velocity2, SmoothTimeWidth, dt);
    if (line) {
        if (line->PositionCount() != 4) line->SetPositionCount(4);
        line->SetPosition(0, {-x, -y, 0.0f});
        line->SetPosition(1, {-x, y, 0.0f});
        line->SetPosition(2, {x, y, 0.0f});
        line->SetPosition(3, {x, -y, 0.0f});
        line->StartWidth = line->EndWidth = Width;
    }

    if (Temps < TransparencyRetard) return;
    Transparency = SmoothDamp(Transparency, TransparencyCible, Velocity3, SmoothTimeTransparency, dt);
    if (line) line->StartColor = line->EndColor = engine::Color::White().WithAlpha(Transparency);
    // Smoothing closes in on its target gradually, so the end is taken at 0.05 rather than at
    // exactly 0.
    if (Transparency > 0.05f) return;
    if (Recycled)
        GetObject().SetActive(false);
    else
        GetWorld().Destroy(&GetObject());
}

void SquareLineScript::Restart() {
    Temps = 0.0f;
    Scale = ScaleInit;
    Width = WidthInit;
    Transparency = TransparencyInit;
    // SmoothDamp keeps its speed here between calls; leftovers would carry the last run's motion
    // into the new one.
    Velocity1 = Velocity2 = Velocity3 = 0.0f;
    if (engine::LineRenderer* line = Line.Get()) {
        line->StartColor = line->EndColor = engine::Color::White().WithAlpha(Transparency);
        line->StartWidth = line->EndWidth = Width;
    }
    GetObject().SetActive(true);
}
