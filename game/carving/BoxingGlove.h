#pragma once
// The oversized glove of the boxing-glove gameplay (the fever under its cohort): while active it pops up, breaks
// everything its trigger meets and the course streams from its own premade level; otherwise it is scaled to 0.
// It rides with the chisel at FollowOffset from the chisel's root.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/tween/Sequence.h"
#include "game/carving/Breaker.h"
#include "game/carving/SpeedWaveScript.h"

#include <memory>

namespace engine {
class Collider;
class Template;
}  // namespace engine
class Level;
struct PremadeLevel;

class BoxingGlove : public Breaker {
public:
    static constexpr int c_Strength = 1000;

    static BoxingGlove* Instance() { return s_Instance.Get(); }

    engine::Handle<engine::Collider> BoxingGloveCollider;
    std::shared_ptr<engine::Template> SpeedWaveRef;
    std::shared_ptr<PremadeLevel> BoxingGlovePremadeLevel;
    engine::Handle<SpeedWaveScript> CurrentSpeedWave;
    engine::Vector3 InitScale{1.0f};
    engine::Vector3 FollowOffset{0.0f, 0.0f, 2.0f};

    // The course of the glove's run while it is active; none otherwise (or without a premade level).
    Level* BoxingGloveLevel() const { return m_Level.get(); }
    // AnimTimeFactor scales the pop-up's and the shrink's lengths (0: at once).
    void Activate(float AnimTimeFactor);
    void Deactivate(float AnimTimeFactor);
    bool IsActive() const { return m_Active; }

    template <class V>
    void Visit(V& v) {
        v.Field("BoxingGloveCollider", BoxingGloveCollider);
        v.Field("SpeedWaveRef", SpeedWaveRef);
        v.Field("BoxingGlovePremadeLevel", BoxingGlovePremadeLevel);
        v.Field("FollowOffset", FollowOffset);
    }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlayScale(float upTime, const engine::Vector3& end, float endTime);

    static inline engine::Handle<BoxingGlove> s_Instance;
    std::shared_ptr<Level> m_Level;
    engine::Sequence m_Scaling;
    SpeedWaves m_SpeedWaves;
    bool m_Active = false;
};
