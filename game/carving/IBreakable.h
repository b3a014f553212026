#pragma once
// What a breaker (the chisel, a shaving, the boxing glove, a pendulum's bob) can break. The rule every breaker
// applies on contact: break the thing when the breaker's Strength is at least the thing's Resistance, or when
// the thing names the breaker a force breaker.
//
//     if (IBreakable* thing = other.GetObject().GetComponent<IBreakable>(); thing && CanBreak(*thing))
//         thing->Break(*this);

class Breaker;

class IBreakable {
public:
    virtual ~IBreakable() = default;

    virtual int Resistance() const = 0;
    virtual void SetResistance(int value) = 0;
    // The thing is broken by that breaker.
    virtual void Break(Breaker& _Breaker) = 0;
    // This breaker breaks the thing whatever its strength.
    virtual bool IsForceBreaker(const Breaker& _Breaker) const = 0;
};
