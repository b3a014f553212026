#pragma once
// A target (resistance 0, so any breaker breaks it) and a chest that opens its loot box. Neither is a course
// object: the chisel is never hurt by them.
//
// A target that inherits its speed hands its measured velocity (distance over frame time) to its broken
// pieces; a frame with no time keeps the last velocity, so no 0/0 reaches them.

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/course/Obstacles/PathObstacle.h"

class IBox;

class Target : public Breakable<engine::Component>, public ReusablePart {
public:
    engine::Handle<engine::Object> TargetUnbroken;
    engine::Handle<engine::Object> TargetBroken;
    obstacles::TemplateRef TargetExplosionRef;
    bool InheritsSpeed = false;
    bool Broken = false;
    engine::Vector3 InheritedSpeed{0.0f};
    engine::Vector3 PreviousPosition{0.0f};

    void Break(Breaker& _Breaker) override;
    void ReserveForReuse() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("TargetUnbroken", TargetUnbroken);
        v.Field("TargetBroken", TargetBroken);
        v.Field("TargetExplosionRef", TargetExplosionRef);
        v.Field("InheritsSpeed", InheritsSpeed);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::Handle<engine::RigidBody>> m_BrokenBodies;
    obstacles::BuiltPoses m_Built;
};

class ChestScript : public Breakable<engine::Component>, public ReusablePart {
public:
    engine::Handle<engine::Object> AssociateBox;
    int CoinsTogive = 0;
    std::vector<engine::Handle<engine::Object>> ObjectsToRemove;
    IBox* Box = nullptr;

    // Nothing unless its box can be opened; an opened box is no longer openable, so it pays once.
    void Break(Breaker& _Breaker) override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("AssociateBox", AssociateBox);
        v.Field("CoinsTogive", CoinsTogive);
        v.Field("ObjectsToRemove", ObjectsToRemove);
    }

protected:
    void Awake() override;

private:
    obstacles::BuiltPoses m_Built;
    std::vector<engine::Handle<engine::RigidBody>> m_Bodies;
    std::vector<std::pair<engine::Handle<engine::Collider>, bool>> m_BuiltColliders;
};
