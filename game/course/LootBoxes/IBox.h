#pragma once
// The boxes of a row: what a shaving, a chest or the finish curve opens. A hit opens a box that is Animable and
// Openable (PlayOpenable) and only shakes one that is Animable alone (PlayUnopenable).

#include "engine/core/Types.h"
#include "game/course/LootBoxes/LootBoxPatternType.h"
#include "game/course/LootBoxes/LootBoxType.h"

namespace engine {
class Transform;
}

class IBox {
public:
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
    virtual engine::Transform& BoxTransform() const = 0;
    // The box's start and end in its own frame.
    virtual engine::Vector3 StartPosition() const = 0;
    virtual engine::Vector3 EndPosition() const = 0;
    virtual void PlayOpenable() = 0;
    virtual void PlayUnopenable() = 0;
    virtual void SetVisible(float SmoothTime, float Delay) = 0;
    virtual void SetInvisible() = 0;
    // Neither openable nor animable.
    virtual void LockBox() = 0;

protected:
    ~IBox() = default;
};
