/*
 * Breaks a wall together with its friends and restores it for reuse, and handles the loose bricks
 * of a broken wall. WallScript hides the intact model, hands the brick effect to FxManager and
 * passes the break on. WallBroken detaches its bricks so they move on their own, and later puts
 * them back under itself at the positions noted in Start.
 */
#include "game/course/Obstacles/WallScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/course/Obstacles/ObstacleFx.h"

void WallScript::Awake() {
    PathObjectScript::Awake();
    SetResistance(c_Resistance);
    m_TextPlaceHolder = GetComponentInChildren<TextPlaceHolder>(true);
}

void WallScript::Start() {
    if (!Trigger) Trigger = GetComponent<engine::BoxCollider>();
}

void WallScript::Break(Breaker& _Breaker) {
    if (IsBroke) return;
    // Set before the friends are broken: if A and B list each other, A breaks B, B calls A again
    // and that call returns at once. Otherwise the two would recurse without end.
    IsBroke = true;
    if (engine::Object* wall = UnbrokenWall.Get()) wall->SetActive(false);
    // A wall broken before its first frame has not looked its trigger up yet.
    if (!Trigger) Trigger = GetComponent<engine::BoxCollider>();
    if (engine::Collider* trigger = Trigger.Get()) trigger->SetEnabled(false);
    if (FxManager* fx = FxManager::Instance())
        fx->BreakWall(GetTransform(), BrickMassOverride);
    else
        engine::Log::Error("Wall '{}' broke without an FxManager: no bricks", GetObject().Name());
    VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.1f);
    for (const engine::Handle<WallScript>& handle : Friends)
        if (WallScript* other = handle.Get(); other && other != this) other->Break(_Breaker);
    Breaker::OnBreak.Raise(_Breaker, *this);
    obstacles::PlayBreakSound(GetTransform().Position());
}

void WallScript::ResetForReuse() {
    IsBroke = false;
    if (engine::Object* wall = UnbrokenWall.Get()) wall->SetActive(true);
    if (engine::Collider* trigger = Trigger.Get()) trigger->SetEnabled(true);
}

void WallBroken::Start() {
    m_OriginalBrickPosi.clear();
    for (const auto& brick : _Bricks)
        m_OriginalBrickPosi.push_back(brick ? brick->GetTransform().LocalPosition() : engine::Vector3(0.0f));
}

void WallBroken::Break() {
    for (const auto& handle : _Bricks) {
        engine::RigidBody* brick = handle.Get();
        if (!brick) continue;
        brick->GetObject().SetActive(true);
        brick->GetTransform().SetParent(nullptr, true);
    }
}

void WallBroken::ResetWallBroken() {
    for (size_t i = 0; i < _Bricks.size(); ++i) {
        engine::RigidBody* brick = _Bricks[i].Get();
        if (!brick) continue;
        brick->GetObject().SetActive(false);
        brick->GetTransform().SetParent(&GetTransform(), false);
        // The size check covers a reset before Start, when no positions are noted yet and a brick
        // keeps the local position it has.
        if (i < m_OriginalBrickPosi.size()) brick->GetTransform().SetLocalPosition(m_OriginalBrickPosi[i]);
    }
}
