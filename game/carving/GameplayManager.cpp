/*
 * Switches the run between gameplay modes and applies what each one does to the chisel, the camera
 * and the effects. Listen binds the manager to the current chisel, whose element and section
 * events lead to ChangeGameplay; other code can call that directly. ChangeGameplay runs
 * StopGameplay for the old mode and then StartGameplay for the new one, so whatever a start step
 * sets needs its undoing in the matching stop case. The helpers at the top look up their camera or
 * effect on each call and do nothing when it is absent. Starting a fever also lengthens the path
 * ahead through InsertFeverElements.
 */
#include "game/carving/GameplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/carving/BoxingGlove.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/Section.h"
#include "game/carving/SpeedParticles.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Camera/HorizontalFieldOfViewScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Levels/LevelRecords.h"
#include "game/course/PathElementScript.h"
#include "game/course/PathScript.h"

#include <cmath>
#include <limits>

namespace {

using engine::Vector3;

// The rig is the camera's grandparent. Rotations go to the rig while MoveCamera shifts the camera
// inside its holder, so the two can ease at the same time with different durations.
engine::Transform* CameraRig() {
    engine::Transform* camera = CameraScript::MainCameraTransform();
    engine::Transform* holder = camera ? camera->Parent() : nullptr;
    return holder ? holder->Parent() : nullptr;
}

void MoveCamera(float z, float smoothTime) {
    if (engine::Transform* camera = CameraScript::MainCameraTransform())
        MyLib::MoveObject(*camera, Vector3(0.0f, 0.0f, z), camera->Parent(), smoothTime, 0.0f);
}

void RotateRigBack(float smoothTime) {
    engine::Transform* rig = CameraRig();
    const GameScript* game = GameScript::Instance();
    // Returns to the angle GameScript holds as the initial one, whatever rotation the mode had
    // given the rig.
    if (rig && game) MyLib::RotateObjet(*rig, game->InitCameraAngle(), nullptr, smoothTime, 0.0f);
}

void Track(engine::Transform* target, float smoothTime, const Vector3& velocity, float transition) {
    CameraScript* camera = CameraScript::Instance();
    if (camera && target) camera->Track(target, Vector3(0.0f), smoothTime, velocity, transition);
}

engine::Transform* ChiselVisual(ChiselScript& chisel) {
    engine::Object* visual = chisel.ChiselVisual.Get();
    // Without a separate visual the chisel's own transform is followed, so the camera still gets a
    // target.
    return visual ? &visual->GetTransform() : &chisel.ChiselTransform();
}

void SetZoom(float zoom) {
    engine::Transform* camera = CameraScript::MainCameraTransform();
    if (!camera) return;
    if (auto* field = camera->GetObject().GetComponent<HorizontalFieldOfViewScript>()) field->Zoom = zoom;
}

void SetStreaks(float rate) {
    if (SpeedParticles* streaks = SpeedParticles::Instance()) streaks->SetRate(rate);
}

}  // namespace

// ---- Listening to the chisel -----------------------------------------------------------------------------

void GameplayManager::Start() { Listen(); }

void GameplayManager::Update() {
    // A pointer comparison per frame is enough to notice a replaced chisel. When there is neither
    // a current nor a listened one, both sides are null and nothing happens.
    if (ChiselScript::CurrentChisel() != m_Listened.Get()) Listen();
}

void GameplayManager::OnDestroySpecific() { Unlisten(); }

void GameplayManager::Listen() {
    // Unbinding first keeps a repeated call from adding the handlers twice and leaves none on the
    // previous chisel.
    Unlisten();
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) return;
    chisel->OnPathElementChanged.Add<&GameplayManager::PathElementChanged>(this);
    chisel->OnSectionChanged.Add<&GameplayManager::SectionChanged>(this);
    m_Listened = chisel;
}

void GameplayManager::Unlisten() {
    // If the handle no longer resolves there is nothing to unbind from, and only the handle is
    // cleared.
    if (ChiselScript* chisel = m_Listened.Get()) {
        chisel->OnPathElementChanged.Remove<&GameplayManager::PathElementChanged>(this);
        chisel->OnSectionChanged.Remove<&GameplayManager::SectionChanged>(this);
    }
    m_Listened.Reset();
}

void GameplayManager::PathElementChanged(PathElementScript* Current, PathElementScript* Previous) {
    // Stored before the early return, so the element stays current during a fever or glove run.
    // SectionChanged depends on it too.
    CurrentPathElement = Current;
    if (_CurrentGameplay == GameplayType::FEVER || _CurrentGameplay == GameplayType::BOXING_GLOVE) return;
    // An element with a turning log but no flying part gives the default mode here; the
    // turning-log mode starts only when SectionChanged reports the log itself.
    ChangeGameplay(PathElementScript::Contains(Current, PathElementType::FLYING) ? GameplayType::FLYING
                                                                                  : GameplayType::DEFAULT);
}

void GameplayManager::SectionChanged(Section* Current, Section* Previous) {
    CurrentSection = Current;
    if (_CurrentGameplay == GameplayType::FEVER || _CurrentGameplay == GameplayType::BOXING_GLOVE) return;
    // A missing element, or one without its list of kinds, has no turning log.
    if (!PathElementScript::Contains(CurrentPathElement.Get(), PathElementType::TURNING_LOG)) return;
    // A null section also falls back to the default mode, as does a plain section before or after
    // the log.
    ChangeGameplay(Current && Current->TypeOfSection == SectionType::TURNING_LOG ? GameplayType::TURNING_LOG
                                                                                 : GameplayType::DEFAULT);
}

// ---- Switching -------------------------------------------------------------------------------------------

void GameplayManager::ChangeGameplay(GameplayType NewGameplay) {
    if (NewGameplay == _CurrentGameplay) return;
    engine::Log::Info("Gameplay {} -> {}", GameplayTypeName(_CurrentGameplay), GameplayTypeName(NewGameplay));
    // Stop must come before start because both touch the same things. Going from the turning log
    // to the fever, the stop step unlocks the speed and the start step then locks it at
    // FeverSpeed; the other way round, the fever would run unlocked.
    StopGameplay(_CurrentGameplay);
    StartGameplay(NewGameplay);
    _CurrentGameplay = NewGameplay;
}

void GameplayManager::StartGameplay(GameplayType type) {
    // The chisel can be null. Flying and the turning log then do nothing, while the fever and the
    // glove still apply their camera and scene effects.
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    switch (type) {
        case GameplayType::DEFAULT: break;
        case GameplayType::FEVER:
            if (chisel) {
                chisel->LockSpeed(chisel->FeverSpeed, 0.0f);
                chisel->SetStrength(20);
                chisel->StartSpeedWave();
                chisel->StartSpeedTrails();
            }
            SetStreaks(10.0f);
            VibrationsScript::Vibrate(HapticTypes::HeavyImpact, 0.1f);
            if (chisel) InsertFeverElements(*chisel);
            MoveCamera(-50.0f, 7.0f);
            if (engine::Transform* rig = CameraRig()) MyLib::RotateObjet(*rig, Vector3(25.0f, -25.0f, 0.0f), nullptr, 5.0f, 0.0f);
            break;
        case GameplayType::FLYING:
            if (!chisel) break;
            // The chisel's present speed along z is handed over as the velocity, so the camera
            // starts out moving with it.
            Track(ChiselVisual(*chisel), 0.25f, Vector3(0.0f, 0.0f, chisel->Speed), 0.0f);
            chisel->StartFlying();
            break;
        case GameplayType::TURNING_LOG: {
            if (!chisel) break;
            Track(ChiselVisual(*chisel), 0.5f, Vector3(0.0f), 0.0f);
            if (engine::Transform* rig = CameraRig()) MyLib::RotateObjetFrom(*rig, Vector3(0.0f, -60.0f, 0.0f), nullptr, 0.5f, 0.0f);
            chisel->SetAngleY(-90.0f, 0.5f);
            // SectionChanged stores the new section before it switches modes, so this is the log
            // being entered. If the mode was requested elsewhere and the section is no log, the
            // camera and chisel are turned but no pace is set.
            const Section* log = CurrentSection.Get();
            if (!log || log->TypeOfSection != SectionType::TURNING_LOG) break;
            // One groove width per turn of the log.
            float pace = std::abs(log->Width * log->GetRotationSpeed() / 360.0f);
            // Written as a negated comparison so that a NaN pace is caught as well as one that is
            // too small. For a normal log, width 2 at 180 degrees a second gives 2 × 180 ÷ 360 = 1
            // unit a second.
            if (!(pace >= ChiselScript::c_MinimumSpeed)) {
                engine::Log::Warning("A turning log paces the chisel at {}: {} is used", pace, ChiselScript::c_MinimumSpeed);
                pace = ChiselScript::c_MinimumSpeed;
            }
            chisel->LockSpeed(pace, 0.0f);
            // The first argument is the time needed to cover the start offset plus 1.5 units at
            // the locked pace: an offset of 0.5 at pace 2 gives 1 s. It uses the pace after the
            // minimum is applied, so it matches the actual speed.
            chisel->ChiselUp((log->GetStartOffset() + 1.5f) / pace, 0.3f);
            break;
        }
        case GameplayType::BOXING_GLOVE:
            SetZoom(0.85f);
            if (chisel) chisel->HideChisel(0.0f, 0.25f);
            if (BoxingGlove* glove = BoxingGlove::Instance())
                glove->Activate(1.0f);
            else
                engine::Log::Warning("The boxing glove gameplay starts without a glove in the scene");
            if (chisel) {
                chisel->ChiselUp(0.0f, 0.05f);
                chisel->LockSpeed(40.0f, 0.0f);
                // Has no end of its own; the stop step ends it.
                chisel->StartInvincibility(std::numeric_limits<float>::infinity());
            }
            break;
    }
}

void GameplayManager::StopGameplay(GameplayType type) {
    // Looked up again rather than remembered from the start step, so after a reload the undoing
    // applies to the chisel that is current now.
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    switch (type) {
        case GameplayType::DEFAULT: break;
        case GameplayType::FEVER:
            if (chisel) {
                chisel->UnLockSpeed();
                chisel->SetStrength(0);
                chisel->StopSpeedWave();
                chisel->StopSpeedTrails();
            }
            SetStreaks(0.0f);
            // Eases back in 1 s from wherever the camera has got to, as the fever's 7 s move out
            // may not be finished.
            MoveCamera(-20.0f, 1.0f);
            RotateRigBack(1.0f);
            break;
        case GameplayType::FLYING:
            if (!chisel) break;
            // Hands the camera from the visual back to the root of the chisel's hierarchy, with a
            // 2 s transition to soften the change of target.
            Track(&chisel->GetTransform().Root(), 0.0f, Vector3(0.0f), 2.0f);
            chisel->StopFlying();
            break;
        case GameplayType::TURNING_LOG:
            if (chisel) Track(&chisel->GetTransform().Root(), 0.0f, Vector3(0.0f), 3.0f);
            // Placed before the chisel check so the rig turns back even when the chisel is gone.
            RotateRigBack(0.5f);
            if (!chisel) break;
            chisel->SetAngleY(0.0f, 0.5f);
            chisel->UnLockSpeed();
            break;
        case GameplayType::BOXING_GLOVE:
            SetZoom(1.0f);
            if (BoxingGlove* glove = BoxingGlove::Instance()) glove->Deactivate(1.0f);
            if (!chisel) break;
            chisel->ShowChisel(0.0f);
            chisel->UnLockSpeed();
            // Even the cohort's permanent invincibility ends here, leaving the usual 2 s.
            chisel->StopInvincibility();
            chisel->StartInvincibility(2.0f);
            break;
    }
}

// ---- The fever's stretch ---------------------------------------------------------------------------------

int GameplayManager::FeverElementCount(float speed, float duration) {
    const double units = static_cast<double>(speed) * static_cast<double>(duration);
    // The comparison alone would let infinity through, hence the finite test. From 24 units up the
    // formula gives at least 1: 24 ÷ 12 − 1.
    if (!std::isfinite(units) || units < 24.0) return 0;
    // A speed of 30 for 4 s covers 120 units: 10 elements' worth, less one, so 9 are added.
    const double count = std::floor(units / 12.0) - 1.0;
    // Compared while still a double, so a huge count is capped before it could overflow the
    // conversion to int. The cap first bites at 792 units, where the formula gives 65.
    if (count > c_MaxFeverElements) {
        engine::Log::Warning("A fever of {} units would add {} elements: {} are added", units, count, c_MaxFeverElements);
        return c_MaxFeverElements;
    }
    return static_cast<int>(count);
}

const std::shared_ptr<engine::Template>* GameplayManager::FeverStretch() {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    // Each link may be missing: the manager, the levels, the first level, its pool or the pool's
    // first entry. Any gap gives null.
    const PremadeLevel* first = !levels || levels->PremadeLevels.empty() ? nullptr : levels->PremadeLevels.front().get();
    const LevelElement* pool = first ? first->m_LevelElement.get() : nullptr;
    if (!pool || pool->PathElements.empty() || !pool->PathElements.front()) return nullptr;
    // Points into the level's own list, so the result holds only while that list is unchanged; use
    // it at once rather than keeping it.
    return &pool->PathElements.front();
}

int GameplayManager::FeverElementCount(const ChiselScript& chisel) {
    return FeverElementCount(chisel.FeverSpeed, chisel.FeverDuration);
}

void GameplayManager::InsertFeverElements(ChiselScript& chisel) {
    // Uses the chisel's configured fever speed and duration, not its speed at this moment.
    const int count = FeverElementCount(chisel);
    if (count <= 0) return;
    LevelManagerScript* levels = LevelManagerScript::Instance();
    PathScript* path = levels ? levels->CurrentPath.Get() : nullptr;
    if (!path) return;
    const std::shared_ptr<engine::Template>* plain = FeverStretch();
    if (!plain) {
        engine::Log::Warning("The fever has no plain stretch: the first premade level's pool is empty");
        return;
    }
    // Read once before inserting, so the copies land in a row right after the current element:
    // from element 5 with a count of 3 they take places 6, 7 and 8.
    const int at = path->GetCurrentPathElementID();
    for (int k = 0; k < count; ++k)
        path->InsertPathElement(at + 1 + k, *plain, ComingFrom::BOTTOM, 0.1f, 0.75f, 0.0f, 0.32f * static_cast<float>(k));
}
