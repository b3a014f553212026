#pragma once
// A pane (strength 1) with two looks: ice for every player in a cohort, glass for the players in none. Broken,
// its pieces are blown away from the breaker, the breaker is bounced back out of the pane and moved to the
// layer of bounced breakers (PhysicsLayers::c_BouncedBreaker). The disabled collider keeps it from breaking
// twice.

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/course/Obstacles/PathObstacle.h"

#include <vector>

class GlassVisual : public engine::Component {
public:
    engine::Handle<engine::Object> m_IntactObject;
    engine::Handle<engine::Object> m_BrokenObject;
    std::vector<engine::Handle<engine::RigidBody>> BrokenParts;

    // The intact look shown or hidden; the broken look hidden.
    void InitDisplay(bool active);
    // The broken look in place of the intact one, its parts at rest where they were built.
    void ShowBroken();
    void ResetParts() const { m_Built.Restore(); }

    template <class V>
    void Visit(V& v) {
        v.Field("m_IntactObject", m_IntactObject);
        v.Field("m_BrokenObject", m_BrokenObject);
    }

protected:
    void Awake() override;

private:
    obstacles::BuiltPoses m_Built;
};

class GlassScript : public PathObstacle, public ReusablePart {
public:
    static constexpr int c_Resistance = 1;
    static constexpr float c_BounceBack = 15.0f;

    bool m_IsIce = false;
    engine::Handle<GlassVisual> m_Glass;
    engine::Handle<GlassVisual> m_Ice;
    engine::Handle<engine::Collider> m_Collider;

    GlassVisual* Visual() const { return m_IsIce ? m_Ice.Get() : m_Glass.Get(); }

    void Break(Breaker& _Breaker) override;
    void ReserveForReuse() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("m_Glass", m_Glass);
        v.Field("m_Ice", m_Ice);
    }

protected:
    void Awake() override;

private:
    void ChooseLook();
};
