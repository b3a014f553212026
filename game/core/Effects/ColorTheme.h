#pragma once
// One colour theme of the levels: the sky (camera background and fog), the obstacles (the saw material) and
// the line on the bricks. Designers place one per theme under the theme manager.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class ColorTheme : public engine::Component {
public:
    engine::Color Background{0.19f, 0.3f, 0.47f, 1.0f};
    engine::Color Obstacle = engine::Color::White();
    engine::Color Brick = engine::Color::White();

    template <class V>
    void Visit(V& v) {
        v.Field("Background", Background);
        v.Field("Obstacle", Obstacle);
        v.Field("Brick", Brick);
    }
};
