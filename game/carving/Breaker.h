#pragma once
// The base of everything that breaks obstacles: the chisel, the shaving, the boxing glove and the pendulum's bob.
// A breaker breaks an IBreakable when its Strength is at least the thing's Resistance, or when the thing names
// it a force breaker. Broken things raise OnBreak (breaker, broken) for the score and the run statistics.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/carving/IBreakable.h"

class Breaker : public engine::Component {
public:
    static inline engine::Event<Breaker&, engine::Component&> OnBreak;

    int Strength() const { return m_Strength; }
    void SetStrength(int strength) { m_Strength = strength; }

    // The contact rule of every breaker.
    bool CanBreak(const IBreakable& thing) const {
        return m_Strength >= thing.Resistance() || thing.IsForceBreaker(*this);
    }

private:
    int m_Strength = 0;
};
