/*
 * Runs the moving parts of several course traps and markers. The skull box counts down to a camera
 * move and then to the defeat, and a return to PLAY cancels what is pending. A button entered by a
 * collider sinks, shows an explosion and opens its gate, while the damping pad, the water and the
 * position marker work on their own. Parts that change in play record their built state in Awake,
 * before anything alters it, and ResetForReuse restores it so that a pooled element starts afresh.
 */
#include "game/course/Traps/Traps.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Helpers/ScaleObjectComponent.h"
#include "game/course/PathElementScript.h"

// ---- Skull box ------------------------------------------------------------------------------------------------

void SkullBox::OnEnable() { GameStateManager::OnGameStateChanged.Add<&SkullBox::OnGameStateChanged>(this); }

// Pairs with the Add in OnEnable, so a disabled box is no longer called on a state change.
void SkullBox::OnDisable() { GameStateManager::OnGameStateChanged.Remove<&SkullBox::OnGameStateChanged>(this); }

void SkullBox::OnGameStateChanged(GameState state) {
    engine::Log::Info("Skull box '{}': game state {}", GetObject().Name(), GameStateName(state));
    if (state != GameState::PLAY || !Pending()) return;
    m_CameraIn = -1.0f;
    m_DefeatIn = -1.0f;
    engine::Log::Info("Skull box '{}': the revive cancels the defeat", GetObject().Name());
}

void SkullBox::KillChisel() {
    // A second hit during the countdown must not start it again, or repeated contact would keep
    // putting off the defeat.
    if (Pending()) return;
    m_CameraIn = c_CameraDelay;
    m_DefeatIn = c_DefeatDelay;
}

void SkullBox::Update() {
    const float dt = engine::Time::DeltaTime();
    // A negative timer is idle. With 0.01 s left and a step of 0.016 s it falls to -0.006 and
    // fires. It is then set to -1, since one that lands on exactly 0 would otherwise fire again in
    // the next frame.
    if (m_CameraIn >= 0.0f && (m_CameraIn -= dt) <= 0.0f) {
        m_CameraIn = -1.0f;
        CloseOnTheChisel();
    }
    if (m_DefeatIn >= 0.0f && (m_DefeatIn -= dt) <= 0.0f) {
        m_DefeatIn = -1.0f;
        LoseTheRun();
    }
}

void SkullBox::CloseOnTheChisel() {
    CameraScript* camera = CameraScript::Instance();
    // Tracking stops first so that it does not compete with the moves started below.
    if (camera) camera->StopTracking();
    engine::Transform* main = CameraScript::MainCameraTransform();
    if (!main) return;
    engine::Transform* holder = main->Parent();
    // The rig, two levels above the camera, goes to the chisel's position in the world, while the
    // camera itself settles 15 units back within its holder.
    if (engine::Transform* rig = holder ? holder->Parent() : nullptr)
        if (const ChiselScript* chisel = ChiselScript::CurrentChisel())
            MyLib::MoveObject(*rig, chisel->GetTransform().Position(), nullptr, c_CameraSmoothTime, 0.0f);
    MyLib::MoveObject(*main, engine::Vector3(0.0f, 0.0f, -15.0f), holder, c_CameraSmoothTime, 0.0f);
}

void SkullBox::LoseTheRun() {
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    float revive = 0.0f;
    if (chisel) {
        revive = chisel->GetTransform().Position().z;
        // A revive resumes at the end of the element under the chisel, past the trap: an element
        // at z 100 with EndPos 12 gives 112. Without an element the chisel's own z is used, and
        // without a chisel 0.
        if (const PathElementScript* element = chisel->GetCurrentPathElement())
            revive = element->GetTransform().Position().z + element->EndPos;
    }
    engine::Log::Info("Skull box '{}' ends the run; a revive resumes at {:.1f}", GetObject().Name(), revive);
    Objective::NotifyLose.Raise(revive);
    if (chisel) chisel->BreakChisel(0.0f, c_BreakForce);
}

void SkullBox::ResetForReuse() {
    // A countdown left from the last use would end a later run.
    m_CameraIn = -1.0f;
    m_DefeatIn = -1.0f;
}

// ---- Gate and button ------------------------------------------------------------------------------------------

void GateScript::Awake() {
    // Cleared first, so that a repeated Awake does not record the doors twice.
    m_Built.Clear();
    for (const auto* door : {&Door1, &Door2})
        if (engine::RigidBody* body = door->Get()) m_Built.Add(body->GetObject());
}

void GateScript::Open() {
    for (const auto* door : {&Door1, &Door2}) {
        engine::RigidBody* body = door->Get();
        if (!body) continue;
        // The doors must stop being kinematic before the push, because forces do not move a
        // kinematic body. VelocityChange ignores mass, so both doors gain the same speed along the
        // gate's forward axis.
        body->SetKinematic(false);
        body->SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
        body->AddForce(GetTransform().Forward() * c_OpenSpeed, engine::ForceMode::VelocityChange);
    }
}

void GateScript::ResetForReuse() { m_Built.Restore(); }

void ButtonDoorScript::Awake() { m_BuiltPosition = GetTransform().LocalPosition(); }

void ButtonDoorScript::OnTriggerEnter(engine::Collider&) { PushButton(); }

void ButtonDoorScript::PushButton() {
    engine::Transform& transform = GetTransform();
    MyLib::MoveObjectFrom(transform, engine::Vector3(0.0f, -c_PushDepth, 0.0f), transform.Parent(), c_PushSmoothTime,
                          0.0f);
    // Pooled and put away after 2 s: a button pressed again and again leaves no explosions behind.
    obstacles::MakeForTwoSeconds(ExplosionRef, transform.Position(), transform.Rotation(), *this, "ExplosionRef");
    if (GateScript* gate = Gate.Get())
        gate->Open();
    else
        engine::Log::Error("Button '{}' has no Gate to open", GetObject().Name());
}

void ButtonDoorScript::ReserveForReuse() { obstacles::ReserveEffect(ExplosionRef); }

void ButtonDoorScript::ResetForReuse() {
    // The ease is stopped before the position is set, or it would carry the button away again.
    obstacles::StopEases<MoveObjectComponent>(GetObject());
    GetTransform().SetLocalPosition(m_BuiltPosition);
}

// ---- Damping pad ----------------------------------------------------------------------------------------------

void StopCollisionVelocity::OnCollisionEnter(const engine::Collision& collision) {
    engine::RigidBody* body = collision.OtherBody;
    if (!body) return;
    const engine::Vector3 before = body->Velocity();
    engine::Log::Info("V1 = ({:.2f}, {:.2f}, {:.2f})", before.x, before.y, before.z);
    // Damps each axis by its own factor: 0 keeps the speed and 1 stops it. A velocity of (4, 0,
    // -10) with factors (0, 0, 0.8) becomes (4, 0, -2).
    const engine::Vector3 after = before * (engine::Vector3(1.0f) - StopFactors);
    body->SetVelocity(after);
    engine::Log::Info("V2 = ({:.2f}, {:.2f}, {:.2f})", after.x, after.y, after.z);
}

// ---- Water ----------------------------------------------------------------------------------------------------

void Water::Awake() { m_MeshRenderer = GetComponent<engine::MeshRenderer>(); }

void Water::Start() {
    engine::MeshRenderer* renderer = m_MeshRenderer.Get();
    if (!renderer) {
        engine::Log::Error("Water '{}' has no MeshRenderer", GetObject().Name());
        return;
    }
    // Without a low-performance material the renderer keeps the one it was built with.
    if (m_WaterMatLowPerf) renderer->SetSharedMaterial(m_WaterMatLowPerf);
}

// ---- Position marker ------------------------------------------------------------------------------------------

void TargetPositionMarkerScript::Awake() {
    engine::Transform& transform = GetTransform();
    Center = transform.ChildCount() > 0 ? &transform.Child(0)->GetObject() : nullptr;
    if (!Center) engine::Log::Error("Position marker '{}' has no centre (a first child)", GetObject().Name());
    // Both scales are read before Hidden() shrinks the marker, since Show and SetCenterScale
    // return to them.
    InitScale = transform.LocalScale();
    if (engine::Object* center = Center.Get()) CenterInitScale = center->GetTransform().LocalScale();
    Hidden();
}

void TargetPositionMarkerScript::Hidden() {
    // The marker hidden last becomes the shared instance. Its own scale drops to zero at once,
    // while the centre eases there.
    s_Instance = this;
    SetCenterScale(0.0f);
    GetTransform().SetLocalScale(engine::Vector3(0.0f));
}

// Scale is a fraction of the centre's built size: 1 restores it and 0 makes it vanish.
void TargetPositionMarkerScript::SetCenterScale(float Scale) {
    if (engine::Object* center = Center.Get())
        MyLib::ScaleObject(center->GetTransform(), CenterInitScale * Scale, c_CenterSmoothTime, 0.0f);
}

void TargetPositionMarkerScript::Show() { MyLib::ScaleObject(GetTransform(), InitScale, c_ShowSmoothTime, 0.0f); }

void TargetPositionMarkerScript::Hide() {
    MyLib::ScaleObject(GetTransform(), engine::Vector3(0.0f), c_ShowSmoothTime, 0.0f);
}

void TargetPositionMarkerScript::HideCenter() {
    // The flag keeps repeated calls from starting a new ease each time.
    if (CenterHidden) return;
    SetCenterScale(0.0f);
    CenterHidden = true;
}

void TargetPositionMarkerScript::ShowCenter() {
    if (!CenterHidden) return;
    SetCenterScale(1.0f);
    CenterHidden = false;
}

void TargetPositionMarkerScript::OnReturnedToPool() {
    // Another marker may have become the instance since, and it must not be cleared.
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void TargetPositionMarkerScript::ResetForReuse() {
    // Running eases are stopped before the scales are set, or they would overwrite them.
    obstacles::StopEases<ScaleObjectComponent>(GetObject());
    CenterHidden = false;
    if (engine::Object* center = Center.Get()) {
        obstacles::StopEases<ScaleObjectComponent>(*center);
        // Where a new marker's first ease leaves it; an ease added to an inactive element would not run.
        center->GetTransform().SetLocalScale(engine::Vector3(0.0f));
    }
    // Claims the instance again, since OnReturnedToPool may have given it up.
    s_Instance = this;
    GetTransform().SetLocalScale(engine::Vector3(0.0f));
}
