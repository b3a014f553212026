#pragma once
// Obstacles that pay coins and fly apart when broken: an intact model swapped for a broken one whose rigid
// pieces are flung forward. The disabled trigger keeps them from breaking twice.
//
// The ramp stands anything but the chisel (resistance 100; the chisel breaks it whatever its strength). The
// pinata breaks at strength 1 with confetti, a heavy haptic and the loot-box sound.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/course/Obstacles/PathObstacle.h"

class FlungModelObstacle : public PathObstacle, public ReusablePart {
public:
    static constexpr int c_Coins = 10;

    void Break(Breaker& _Breaker) override;
    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;
    // After the coins, before the swap.
    virtual void BreakEffects(const engine::Vector3&) {}
    virtual int BuiltResistance() const = 0;
    // The effects its break shows, readied with the element.
    virtual void ReserveEffects() {}

    engine::Handle<engine::Object> m_Intact;
    engine::Handle<engine::Collider> m_Trigger;
    engine::Handle<engine::Object> m_Broken;
    std::vector<engine::Handle<engine::RigidBody>> m_RigidbodiesBroken;

private:
    obstacles::BuiltPoses m_Built;
};

class Ramp : public FlungModelObstacle {
public:
    static constexpr int c_Resistance = 100;

    bool IsForceBreaker(const Breaker& _Breaker) const override;

    template <class V>
    void Visit(V& v) {
        v.Field("m_RampToDestroy", m_Intact);
        v.Field("m_Trigger", m_Trigger);
        v.Field("m_RampBroken", m_Broken);
    }

protected:
    int BuiltResistance() const override { return c_Resistance; }
};

class Pinata : public FlungModelObstacle {
public:
    static constexpr int c_Resistance = 1;

    obstacles::TemplateRef m_ConteffiExplosion;

    template <class V>
    void Visit(V& v) {
        v.Field("m_ConteffiExplosion", m_ConteffiExplosion);
        v.Field("m_PinataToDestroy", m_Intact);
        v.Field("m_Trigger", m_Trigger);
        v.Field("m_BrokenPinata", m_Broken);
    }

protected:
    int BuiltResistance() const override { return c_Resistance; }
    void BreakEffects(const engine::Vector3& burstAt) override;
    void ReserveEffects() override { obstacles::ReserveEffect(m_ConteffiExplosion); }
};
