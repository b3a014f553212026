#pragma once
// A box of a row for tests: it counts what it was asked to play, and opens once (opened, it is no longer
// openable), as a loot box does.

#include "engine/core/Component.h"
#include "game/course/LootBoxes/IBox.h"

namespace testing_support {

class BoxStandIn : public engine::Component, public IBox {
public:
    bool IsOpenable = true, IsAnimable = true;
    int Opened = 0, Shaken = 0;

    bool Openable() const override { return IsOpenable; }
    void SetOpenable(bool value) override { IsOpenable = value; }
    bool Animable() const override { return IsAnimable; }
    void SetAnimable(bool value) override { IsAnimable = value; }
    bool Jackpot() const override { return false; }
    void SetJackpot(bool) override {}
    bool Deadly() const override { return false; }
    void SetDeadly(bool) override {}
    float Depth() const override { return 1.0f; }
    void SetDepth(float) override {}
    engine::Transform& BoxTransform() const override { return GetTransform(); }
    engine::Vector3 StartPosition() const override { return engine::Vector3(0.0f); }
    engine::Vector3 EndPosition() const override { return engine::Vector3(0.0f); }
    void PlayOpenable() override {
        ++Opened;
        IsOpenable = false;
    }
    void PlayUnopenable() override { ++Shaken; }
    void SetVisible(float, float) override {}
    void SetInvisible() override {}
    void LockBox() override { IsOpenable = IsAnimable = false; }

    template <class V>
    void Visit(V&) {}
};

}  // namespace testing_support
