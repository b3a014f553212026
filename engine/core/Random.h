#pragma once
// Seedable pseudo-random numbers that repeat exactly for a given seed on every run.
//
// `Random` is the process-wide generator the game draws from (main thread only); tests seed it. `Rng` is the
// same generator as a value, for code that wants its own stream or takes one injected; copying it snapshots the
// stream. The generator is xoshiro256** seeded through splitmix64, and every mapping to a range is our own
// arithmetic, so results do not depend on the standard library's distributions. Nothing allocates.

#include "engine/core/Types.h"

#include <cstdint>

namespace engine {

class Rng {
public:
    static constexpr uint64_t c_DefaultSeed = 0x5EED5EED5EED5EEDull;

    // constexpr so that the shared generator is ready before any other static initialiser can draw from it.
    constexpr explicit Rng(uint64_t seed = c_DefaultSeed) { Seed(seed); }

    constexpr void Seed(uint64_t seed) {
        // splitmix64 never yields four zero words, the one state xoshiro cannot leave.
        for (uint64_t& word : m_State) {
            uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    uint64_t NextU64();
    uint32_t NextU32() { return static_cast<uint32_t>(NextU64() >> 32); }

    // Uniform in [minInclusive, maxExclusive); min when the range is empty (min >= max).
    int Range(int minInclusive, int maxExclusive);
    // Uniform in [min, max], both ends included (either order).
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [0, 1): for picks that must stay below a bound.
    float Fraction();
    // True half of the time.
    bool Bool();

    // Uniform inside the disc and ball of radius 1, on the sphere of radius 1, and over all rotations.
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

    bool operator==(const Rng&) const = default;

private:
    uint64_t m_State[4] = {};
};

class Random {
public:
    static void Seed(uint64_t seed) { s_Shared.Seed(seed); }

    static int Range(int minInclusive, int maxExclusive) { return s_Shared.Range(minInclusive, maxExclusive); }
    static float Range(float min, float max) { return s_Shared.Range(min, max); }
    static float Value() { return s_Shared.Value(); }
    static float Fraction() { return s_Shared.Fraction(); }
    static bool Bool() { return s_Shared.Bool(); }
    static Vector2 InsideUnitCircle() { return s_Shared.InsideUnitCircle(); }
    static Vector3 InsideUnitSphere() { return s_Shared.InsideUnitSphere(); }
    static Vector3 OnUnitSphere() { return s_Shared.OnUnitSphere(); }
    static Quaternion RandomRotation() { return s_Shared.Rotation(); }

    // The shared stream itself, to pass where an Rng& is expected or to save and restore its state.
    static Rng& Shared() { return s_Shared; }

    // Set when the run asked for a repeatable sequence (--seed): code that would reseed the shared stream from
    // the clock leaves it alone.
    static void SetRepeatable(bool repeatable) { s_Repeatable = repeatable; }
    static bool Repeatable() { return s_Repeatable; }

private:
    static Rng s_Shared;
    static inline bool s_Repeatable = false;
};

}  // namespace engine
