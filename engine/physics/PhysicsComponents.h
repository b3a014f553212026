#pragma once
// Makes the physics components known to content (templates and scenes) by their type names.

namespace engine {

// Idempotent; the app calls it once at start-up.
void RegisterPhysicsComponents();

}  // namespace engine
