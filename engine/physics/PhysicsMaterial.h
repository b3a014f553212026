#pragma once
// Surface properties of a collider. Two touching colliders combine their values by the higher-priority mode of
// the two (Maximum > Multiply > Minimum > Average), so one bouncy ball bounces on any floor.

#include <string_view>

namespace engine {

enum class PhysicsCombine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
    float Friction = 0.6f;    // Coulomb friction coefficient, >= 0
    float Bounciness = 0.0f;  // restitution, 0 (no bounce) .. 1 (keeps its speed)
    PhysicsCombine FrictionCombine = PhysicsCombine::Average;
    PhysicsCombine BounceCombine = PhysicsCombine::Average;

    template <class V>
    void Visit(V& v) {
        v.Field("Friction", Friction);
        v.Field("Bounciness", Bounciness);
        v.Field("FrictionCombine", FrictionCombine);
        v.Field("BounceCombine", BounceCombine);
    }

    bool operator==(const PhysicsMaterial&) const = default;

    static float Combine(float a, PhysicsCombine modeA, float b, PhysicsCombine modeB);
};

}  // namespace engine
