#pragma once
// Scene-wide lighting and fog: ambient light and linear fog (by distance from the camera: none before
// FogStartDistance, all fog colour from FogEndDistance on). One set for the process; scenes set it when they
// load and game code recolours the fog at run time.

#include "engine/core/Types.h"

namespace engine {

struct RenderSettings {
    Color AmbientLight{0.45f, 0.45f, 0.5f, 1.0f};
    bool Fog = false;
    Color FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float FogStartDistance = 0.0f;
    float FogEndDistance = 300.0f;

    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }

    template <class V>
    void Visit(V& v) {
        v.Field("AmbientLight", AmbientLight);
        v.Field("Fog", Fog);
        v.Field("FogColor", FogColor);
        v.Field("FogStartDistance", FogStartDistance);
        v.Field("FogEndDistance", FogEndDistance);
    }
};

}  // namespace engine
