/*
 * Merges one surface value of two touching colliders into one.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>

namespace engine {

float PhysicsMaterial::Combine(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB) {
    // Enumerators rise in priority, so std::max picks the mode: 0.6 Average against 0.2 Multiply
    // gives 0.12.
    switch (std::max(modeA, modeB)) {
        case PhysicsCombine::Average: return 0.5f * (a + b);
        case PhysicsCombine::Minimum: return std::min(a, b);
        case PhysicsCombine::Multiply: return a * b;
        case PhysicsCombine::Maximum: return std::max(a, b);
    }
    return 0.5f * (a + b);
}

}  // namespace engine
