#pragma once
// What coins and keys share: the on-screen spot coins fly to, and the effects of a pick-up.
//
// "CoinsTarget" is the scene object named so (the game screen's coin counter). Its position is read as a
// screen point: a UI element's is the centre of its rect on screen, at a depth in front of the camera so a
// coin is still seen when it lands; another object's position is taken as (x, y) pixels and z depth.

#include "engine/core/Types.h"

namespace engine {
class Object;
class World;
}  // namespace engine

namespace Collectables {

inline constexpr const char* c_CoinsTargetName = "CoinsTarget";
// Depth in front of the main camera at which a coin reaches a target that has none of its own (a UI element).
inline constexpr float c_LandingDepth = 6.0f;

engine::Object* FindCoinsTarget(engine::World& world);
// The world point under the target's screen point; false without a main camera.
bool CoinsTargetWorldPoint(const engine::Object& target, engine::Vector3& world);
// The light haptic (not while the chisel digs, 0.05 s quiet), the coin sound at `at` with a slightly varied
// pitch, and the pooled coin burst at `burstAt`.
void PlayPickUpEffects(const engine::Vector3& at, const engine::Vector3& burstAt);
// Whether a contact is with the running chisel (any of its colliders).
bool IsChisel(const engine::Object& other);

}  // namespace Collectables
