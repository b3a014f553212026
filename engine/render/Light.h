#pragma once
// A light for the lit shaders. A directional light shines along its transform's +z; a point light lights
// what is within Range of it, fading to nothing at the edge. The renderer uses the first live directional
// light and, per object, the four nearest point lights that reach it.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

#include <vector>

namespace engine {

enum class LightType { Directional = 0, Point = 1 };

class Light : public Component {
public:
    Light();
    ~Light() override;

    LightType Type = LightType::Directional;
    Color LightColor = Color::White();
    float Intensity = 1.0f;
    float Range = 10.0f;

    // Every light alive in the process, in creation order.
    static const std::vector<Light*>& All() { return s_All; }

    template <class V>
    void Visit(V& v) {
        v.Field("Type", Type);
        v.Field("Color", LightColor);
        v.Field("Intensity", Intensity);
        v.Field("Range", Range);
    }

private:
    static inline std::vector<Light*> s_All;
};

}  // namespace engine
