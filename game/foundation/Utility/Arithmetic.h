#pragma once
// Linear remapping of a value between ranges, and integer powers.

namespace OstrelPackages::Tool {

class Arithmetic {
public:
    // (value - minIn) * (maxOut - minOut) / (maxIn - minIn) + minOut, not clamped. An empty input range
    // (minIn == maxIn) has no answer: it is logged and gives minOut.
    static float Remap(float value, float minIn, float maxIn, float minOut, float maxOut);
    // The remapped value rounded down to a whole number of steps above minOut. An empty input range or a step
    // of 0 is logged and gives minOut.
    static float Remap(float value, float minIn, float maxIn, float minOut, float maxOut, float step);
    // value^power for power >= 0; a negative power truncates 1 / value^|power| as an integer division would.
    static int IntPower(int value, int power);
};

}  // namespace OstrelPackages::Tool
