/*
 * Scales each turn by the frame's duration.
 */
#include "app/sample/Spinner.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/geometric.hpp>

namespace app {

void Spinner::Update() {
    // Compares squared length, so axes shorter than 1e-6 are skipped.
    if (glm::dot(Axis, Axis) < 1e-12f) return;
    GetTransform().Rotate(Axis, DegreesPerSecond * engine::Time::DeltaTime(), engine::Space::Self);
}

}  // namespace app
