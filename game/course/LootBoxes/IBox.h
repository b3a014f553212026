#pragma once
// A box of a row (a loot box, or a finish line's passive box). A shaving that hits a box that is Animable
// opens it (PlayOpenable) when it is also Openable, and only shakes it (PlayUnopenable) otherwise.

#include "engine/core/Types.h"

namespace engine {
class Transform;
}

class IBox {
public:
    virtual ~IBox() = default;

    // A hit opens the box.
    virtual bool Openable() const = 0;
    virtual void SetOpenable(bool value) = 0;
    // The box reacts to a hit at all.
    virtual bool Animable() const = 0;
    virtual void SetAnimable(bool value) = 0;
    virtual bool Jackpot() const = 0;
    virtual void SetJackpot(bool value) = 0;
    virtual bool Deadly() const = 0;
    virtual void SetDeadly(bool value) = 0;
    // The box's length along z.
    virtual float Depth() const = 0;
    virtual void SetDepth(float value) = 0;
    virtual engine::Transform& BoxTransform() = 0;
    // The box's start and end in its own frame.
    virtual engine::Vector3 StartPosition() const = 0;
    virtual engine::Vector3 EndPosition() const = 0;
    virtual void PlayOpenable() = 0;
    virtual void PlayUnopenable() = 0;
    virtual void SetVisible(float SmoothTime, float Delay) = 0;
    virtual void SetInvisible() = 0;
    // Neither openable nor animable any more.
    virtual void LockBox() = 0;
};
