#pragma once
// The shared step of MyLib's self-removing animation components. Each waits its delay (scaled time), then
// takes over from any running component of its own class on the same object, eases one property toward its
// target with critically damped smoothing every frame (and once more in the frame it starts), snaps to the
// target once within reach and removes itself.
//
// Derived classes (final) provide:
//   void Capture();            // the first time past the delay, before taking over
//   bool Advance(float dt);    // one smoothing step; true when the target was reached (snapped)

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Helpers/RecycledMemory.h"

template <class Derived>
class SmoothedComponent : public engine::Component, public RecycledMemory<Derived> {
public:
    float SmoothTime = 0.0f;
    float Delay = 0.0f;
    float Temps = 0.0f;
    bool Running = false;

    bool IsRunning() const { return Running; }

protected:
    void Start() override { Step(); }
    void Update() override { Step(); }

    void Capture() {}

private:
    void Step() {
        if (IsDestroyed()) return;
        const float dt = engine::Time::DeltaTime();
        Temps += dt;
        if (Temps < Delay) return;
        Derived& self = static_cast<Derived&>(*this);
        if (!Running) {
            self.Capture();
            RemoveOtherRunning();
            Running = true;
        }
        if (self.Advance(dt)) GetWorld().Destroy(this);
    }

    // Components still waiting for their delay stay: they take over in their turn.
    void RemoveOtherRunning() {
        engine::Object& object = GetObject();
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            auto* other = dynamic_cast<Derived*>(object.ComponentAt(i));
            if (other && other != this && !other->IsDestroyed() && other->Running) GetWorld().Destroy(other);
        }
    }
};
