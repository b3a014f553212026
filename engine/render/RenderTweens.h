#pragma once
// Tween shortcuts for renderers (see docs/tween.md): each tween dies with its renderer.
//
//     TweenAlpha(sprite, 0.0f, 0.3f).SetEase(Ease::InQuad);
//     TweenMaterialColor(meshRenderer, Color(1, 0.4f, 0.4f), 0.2f).SetLoops(2, LoopMode::Yoyo);
//
// Material tweens change the renderer's own copy of its first material (made on first use), so other renderers
// sharing that material keep their colour.

#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

inline Tween TweenColor(SpriteRenderer& s, const Color& to, float d) {
    return Tween::To(s, [](SpriteRenderer& x) { return x.GetColor(); },
                     [](SpriteRenderer& x, const Color& c) { x.SetColor(c); }, to, d);
}
inline Tween TweenAlpha(SpriteRenderer& s, float to, float d) {
    return Tween::To(s, [](SpriteRenderer& x) { return x.GetColor().a; },
                     [](SpriteRenderer& x, float a) {
                         Color c = x.GetColor();
                         c.a = a;
                         x.SetColor(c);
                     },
                     to, d);
}
inline Tween TweenMaterialColor(RenderComponent& r, const Color& to, float d, int propertyId = Shader::c_ColorId) {
    return Tween::To(r, [propertyId](RenderComponent& x) { return x.GetMaterial()->GetColor(propertyId); },
                     [propertyId](RenderComponent& x, const Color& c) { x.GetMaterial()->SetColor(propertyId, c); },
                     to, d);
}
inline Tween TweenMaterialAlpha(RenderComponent& r, float to, float d, int propertyId = Shader::c_ColorId) {
    return Tween::To(r, [propertyId](RenderComponent& x) { return x.GetMaterial()->GetColor(propertyId).a; },
                     [propertyId](RenderComponent& x, float a) {
                         const std::shared_ptr<Material>& material = x.GetMaterial();
                         Color c = material->GetColor(propertyId);
                         c.a = a;
                         material->SetColor(propertyId, c);
                     },
                     to, d);
}

}  // namespace engine
