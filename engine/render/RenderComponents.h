#pragma once

namespace engine {

// Registers the render components with the content layer under their type names ("MeshFilter",
// "MeshRenderer", "SpriteRenderer", "LineRenderer", "TrailRenderer", "ParticleSystem", "Light", "Camera",
// "PostPass", "QuadRenderer"), and three resource kinds: "texture" (.png, .jpg), "material" (.json, see
// MaterialDescription.h) and "sprite" (a whole .png, or a .json naming a texture, rect, pivot, pixels per unit
// and border). Fields of type std::shared_ptr<Texture>, <Material> and <Sprite> then name them by path.
// The app calls it once at start-up.
void RegisterRenderComponents();

}  // namespace engine
