/*
 * Stateless arithmetic in which a division without an answer is logged and replaced by a fallback
 * value.
 */
#include "game/foundation/Utility/Arithmetic.h"

#include "engine/core/Log.h"

#include <cmath>

namespace OstrelPackages::Tool {

// Reversed output ranges work too: 2 from 0..10 to 100..0 gives 80.
float Arithmetic::Remap(float value, float minIn, float maxIn, float minOut, float maxOut) {
    if (maxIn == minIn) {
        engine::Log::Error("Remap: the input range {}..{} is empty; {} is used", minIn, maxIn, minOut);
        return minOut;
    }
    return (value - minIn) * (maxOut - minOut) / (maxIn - minIn) + minOut;
}

float Arithmetic::Remap(float value, float minIn, float maxIn, float minOut, float maxOut, float step) {
    if (maxIn == minIn || step == 0.0f) {
        engine::Log::Error("Remap: the input range {}..{} with step {} has no answer; {} is used", minIn, maxIn, step,
                           minOut);
        return minOut;
    }
    // With 7 from 0..10 to 0..100 and step 25, 700 / 250 = 2.8 floors to 2, giving 50. An input of
    // -1 floors -0.4 to -1, giving -25.
    const float steps = std::floor(((value - minIn) * (maxOut - minOut)) / ((maxIn - minIn) * step));
    return minOut + step * steps;
}

int Arithmetic::IntPower(int value, int power) {
    if (power < 0) {
        if (value == 1) return 1;
        // An odd negative power leaves remainder -1, not 1, hence the comparison with 0.
        if (value == -1) return (power % 2 == 0) ? 1 : -1;
        if (value == 0) {
            engine::Log::Error("IntPower: 0 to a negative power; 0 is used");
            return 0;
        }
        return 0;
    }
    // Squaring in unsigned arithmetic: an overflow wraps instead of being undefined.
    unsigned result = 1;
    unsigned base = static_cast<unsigned>(value);
    // For 3^5, result becomes 3, base goes 9 then 81, and the last bit gives 243. Power 0 skips
    // the loop and gives 1.
    for (unsigned p = static_cast<unsigned>(power); p != 0; p >>= 1) {
        if (p & 1u) result *= base;
        base *= base;
    }
    return static_cast<int>(result);
}

}  // namespace OstrelPackages::Tool
