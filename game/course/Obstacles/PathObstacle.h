#pragma once
// The obstacles that answer the breakers (Breaker.h). Those on a course element set their resistance in Awake,
// after the base has found their element. Those that only block (iron, trees, scales)
// stand unchanged whatever breaks them; the chisel that cannot break them is hurt by them.

#include "game/carving/Breaker.h"
#include "game/carving/IBreakable.h"
#include "game/course/PathObjectScript.h"

// An obstacle's resistance, set by its own Awake; it names no force breaker unless it says so.
template <class Base>
class Breakable : public Base, public IBreakable {
public:
    int Resistance() const override { return m_Resistance; }
    void SetResistance(int value) override { m_Resistance = value; }
    bool IsForceBreaker(const Breaker&) const override { return false; }

private:
    int m_Resistance = 0;
};

// On a course element: the chisel running into it unbroken is hurt.
using PathObstacle = Breakable<PathObjectScript>;

class BlockingObstacle : public PathObstacle {
public:
    static constexpr int c_Resistance = 10;

    void Break(Breaker&) override {}

    template <class V>
    void Visit(V&) {}

protected:
    void Awake() override {
        PathObjectScript::Awake();
        SetResistance(c_Resistance);
    }
};

class IronObstacle : public BlockingObstacle {};
class TreeObstacleScript : public BlockingObstacle {};
class ScaleScript : public BlockingObstacle {};
