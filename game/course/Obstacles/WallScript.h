#pragma once
// A brick wall (strength 2). Broken, it bursts into pooled bricks drawn to the chisel and pulls down its
// friends, the walls designed to fall with it: each wall of a group breaks once, however the friends list each
// other, and the wall that was hit raises its break last, after every wall it pulled down.
//
// WallBroken is the broken-wall model designers keep as the bricks' layout; the game breaks walls through
// FxManager's brick pool and calls neither of its operations.

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/ReusablePart.h"
#include "game/core/Score/ITextDisplayable.h"
#include "game/course/Obstacles/PathObstacle.h"

#include <vector>

class WallScript : public PathObstacle, public ReusablePart, public ITextDisplayable {
public:
    static constexpr int c_Resistance = 2;

    engine::Handle<engine::Object> UnbrokenWall;
    std::vector<engine::Handle<WallScript>> Friends;
    float BrickMassOverride = 0.0f;  // the bricks' mass when above 0
    engine::Handle<engine::Collider> Trigger;
    bool IsBroke = false;

    void Break(Breaker& _Breaker) override;
    void ResetForReuse() override;
    // Where the broken wall's score text shows: the first marker under the wall, inactive ones included.
    TextPlaceHolder* GetTextPlaceHolder() const override { return m_TextPlaceHolder.Get(); }

    template <class V>
    void Visit(V& v) {
        v.Field("UnbrokenWall", UnbrokenWall);
        v.Field("Friends", Friends);
        v.Field("BrickMassOverride", BrickMassOverride);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<TextPlaceHolder> m_TextPlaceHolder;
};

class WallBroken : public engine::Component {
public:
    std::vector<engine::Handle<engine::RigidBody>> _Bricks;
    std::vector<engine::Vector3> m_OriginalBrickPosi;

    // Every brick shown and let go of the model.
    void Break();
    // Every brick hidden, back on the model where it was recorded.
    void ResetWallBroken();

    template <class V>
    void Visit(V& v) {
        v.Field("_Bricks", _Bricks);
    }

protected:
    void Start() override;
};
