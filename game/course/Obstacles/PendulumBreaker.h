#pragma once
// The breaker of a pendulum's bob, on the object that carries the Pendulum. Its strength stays 0, so on trigger
// contact it breaks what has no resistance (chests, targets) and what names it a force breaker: a shaving
// still held by the chisel.
//
// Defined in the header: the shaving (game/carving) recognises the bob by this type, and the game libraries
// link in a cycle.

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/carving/Breaker.h"
#include "game/carving/IBreakable.h"

class PendulumBreaker : public Breaker {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        if (IBreakable* thing = other.GetObject().GetComponent<IBreakable>(); thing && CanBreak(*thing))
            thing->Break(*this);
    }
};
