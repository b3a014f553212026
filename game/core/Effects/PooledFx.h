#pragma once
// The effects that live in FxManager's pools. Each goes back to its pool a fixed (scaled) time after it was
// taken; a copy a full pool takes back while still in use is taken afresh, so its time starts over.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

#include <string_view>

// Counts down to its return from the moment it is enabled.
class PooledReturn : public engine::Component {
public:
    float TimeLeft() const;

protected:
    void Update() override;
    void Schedule(float seconds);
    virtual std::string_view PoolName() const = 0;

private:
    double m_ReturnAt = 0.0;
    bool m_Scheduled = false;
};

// One brick of a broken wall: 1 s with the boxing glove, else 4 s; put back at rest.
class Brick : public PooledReturn {
public:
    template <class V>
    void Visit(V& v) {}

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string_view PoolName() const override;

private:
    engine::Handle<engine::RigidBody> m_Body;
};

// A burst that plays when taken and stops when put back, 4 s later.
class PooledBurst : public PooledReturn {
protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<engine::ParticleSystem> m_Particles;
};

class CoinExplosion : public PooledBurst {
public:
    template <class V>
    void Visit(V& v) {}

protected:
    std::string_view PoolName() const override;
};

class WreckCollectExplosion : public PooledBurst {
public:
    template <class V>
    void Visit(V& v) {}

protected:
    std::string_view PoolName() const override;
};

// A one-off effect: the particle system among its children, played on demand.
class Fx : public engine::Component {
public:
    Fx* Play();
    engine::ParticleSystem* Particles() const { return m_Particles.Get(); }

    template <class V>
    void Visit(V& v) {}

protected:
    void Awake() override;

private:
    engine::Handle<engine::ParticleSystem> m_Particles;
};
