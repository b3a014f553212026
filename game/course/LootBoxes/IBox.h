#pragma once
// A box of a row (a loot box or a passive box). A shaving that hits it opens it when it is Animable and
// Openable, and only shakes it when it is Animable alone; a chest in front of it opens it with PlayOpenable.

#include "engine/core/Types.h"

namespace engine {
class Transform;
}

class IBox {
public:
    virtual ~IBox() = default;

    virtual bool Openable() const = 0;
    virtual void SetOpenable(bool value) = 0;
    virtual bool Animable() const = 0;
    virtual void SetAnimable(bool value) = 0;
    virtual bool Jackpot() const = 0;
    virtual void SetJackpot(bool value) = 0;
    virtual bool Deadly() const = 0;
    virtual void SetDeadly(bool value) = 0;
    // The box's length along z.
    virtual float Depth() const = 0;
    virtual void SetDepth(float value) = 0;
    virtual engine::Transform& transform() = 0;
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
