#pragma once
// Puts a scene's ambient light and fog into the process-wide RenderSettings when the scene loads (they are
// scene-wide, not per object). The fields are those of RenderSettings.

#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace app {

class SceneRenderSettings final : public engine::Component {
public:
    engine::RenderSettings Settings;

    template <class V>
    void Visit(V& v) {
        Settings.Visit(v);
    }

protected:
    void Awake() override { engine::RenderSettings::Current() = Settings; }
};

}  // namespace app
