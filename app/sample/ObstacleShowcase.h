#pragma once
// Breaks one obstacle of a showcase scene after a delay, as a breaker of the given strength would on contact,
// so a screenshot can show an obstacle before and after it breaks (content/Scenes/Obstacles.json). Readies the
// scene's FxManager (its pools and brick layout), which the game's own start-up does in "Main".

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Breaker;

namespace app {

class ObstacleShowcase final : public engine::Component {
public:
    engine::Handle<engine::Object> Obstacle;
    float BreakAfter = 1.0f;  // seconds
    int Strength = 3;

    template <class V>
    void Visit(V& v) {
        v.Field("Obstacle", Obstacle);
        v.Field("BreakAfter", BreakAfter);
        v.Field("Strength", Strength);
    }

protected:
    void Start() override;
    void Update() override;

private:
    float m_Elapsed = 0.0f;
    bool m_Done = false;
};

}  // namespace app
