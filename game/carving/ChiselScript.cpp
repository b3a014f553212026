/*
 * Drives the player's chisel through a run: the root travels forward, the body is steered and
 * pressed, and contact with wood grows a shaving that is thrown when the chisel lifts. Input and
 * course changes mostly set targets such as SmoothPosition and TargetEulerAngle, which the body
 * follows near the end of Update. CurrentSpiral links the steps: CheckSpiralAction creates it,
 * MoveForward feeds it, and BreakSpiral throws or ends it. A long enough shaving charges a fever,
 * which timed routines start and later ask Update to stop.
 */
#include "game/carving/ChiselScript.h"

#include "engine/content/Instantiate.h"
#include "engine/render/TrailRenderer.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/carving/ChiselColliderScript.h"
#include "game/carving/ChiselLivesManager.h"
#include "game/carving/CutParticlesScript.h"
#include "game/carving/FeverEffectScript.h"
#include "game/carving/GameplayManager.h"
#include "game/carving/IBreakable.h"
#include "game/carving/Section.h"
#include "game/carving/SpiralMesh.h"
#include "game/carving/ShavingPhysicsAids.h"
#include "game/carving/SpeedWaveScript.h"
#include "game/carving/SpiralScrit.h"
#include "game/core/Camera/CameraScript.h"
#include "game/dev_aids/ChiselDebugKeys.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Effects/TimeManager.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Helpers/MyLib.h"
#include "game/screens/HelpScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Input/ControllerManager.h"
#include "game/core/Input/JoystickScript.h"
#include "game/core/Levels/Level.h"
#include "game/core/Levels/LevelMode.h"
#include "game/core/Motion/Oscillation.h"
#include "game/core/Score/MultiplicatorScript.h"
#include "game/carving/SkinController.h"
#include "game/carving/ShavingPool.h"
#include "game/core/Score/TrackerManager.h"
#include "game/course/PathElementScript.h"
#include "game/course/CourseProps/BasketBallHoop.h"
#include "game/course/PathObjectScript.h"
#include "game/course/PathScript.h"
#include "game/progression/IncrementalManager.h"
#include "game/progression/WOFManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using engine::Vector3;

// Written as a test for a good value, so a NaN fails it and is replaced by the minimum too.
float AtLeast(float value, float minimum, const char* name) {
    if (value >= minimum) return value;
    engine::Log::Warning("The chisel's {} of {} is too small: {} is used", name, value, minimum);
    return minimum;
}

// The remote record in force, corrected once for each change of its values (read every frame).
const ChiselScript::Tuning& CurrentTuning() {
    // Both records outlive the call. Validation reruns when one of the five values differs from
    // the last raw set, so a corrected value is logged on a change and not on every read.
    static ChiselScript::Tuning s_Raw;
    static ChiselScript::Tuning s_Valid = ChiselScript::ValidTuning(s_Raw);
    const GeneralConfig& general = ABTestLoader::General();
    // The values are matched to Tuning's members by position, so this list must follow their
    // order. A field added to Tuning has to join both this list and the comparison below.
    const ChiselScript::Tuning raw{general.ChiselAcceleration, general.ChiselSpeedMin, general.ChiselSpeedMax,
                                   general.FeverTriggerLength, general.FeverTriggerDelay};
    if (raw.Acceleration != s_Raw.Acceleration || raw.SpeedMin != s_Raw.SpeedMin || raw.SpeedMax != s_Raw.SpeedMax ||
        raw.FeverTriggerLength != s_Raw.FeverTriggerLength || raw.FeverTriggerDelay != s_Raw.FeverTriggerDelay) {
        s_Raw = raw;
        s_Valid = ChiselScript::ValidTuning(raw);
    }
    return s_Valid;
}

// What the chisel asks of the score multiplier display, the run statistics and the upgrade multipliers (1 for
// players outside the upgrade cohorts).
void PlayWoodImpact(const Vector3& position, float pitch) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(Sounds::WOOD_IMPACT_LIGHT, position, 1.0f, pitch);
}
void AddToMultiplier() {
    if (MultiplicatorScript* multiplier = MultiplicatorScript::Instance()) multiplier->AddToMultiplicator(1);
}
void ResetMultiplier() {
    if (MultiplicatorScript* multiplier = MultiplicatorScript::Instance()) multiplier->ResetMultiplicator();
}
void CountRollCreated() {
    if (RunData* run = TrackerManager::Run()) ++run->NbRollsCreated;
}
void SetLargestRoll(int lenght) {
    if (TrackerManager* tracker = TrackerManager::Instance()) tracker->SetLargestRoll(lenght);
}
void SetFeverUsed() {
    if (RunData* run = TrackerManager::Run()) run->FeverUsed = true;
}
void StartSlowMotion(float factor, float duration) {
    if (TimeManager* time = TimeManager::Instance()) time->StartSlowMotion(factor, duration);
}
float SpiralSizeMultiplier() { return IncrementalManager::Multiplicator(IncrementalType::SPIRAL_SIZE); }
float SpiralThrowSpeedMultiplier() { return IncrementalManager::Multiplicator(IncrementalType::SPIRAL_THROW_SPEED); }

// Without the upgrade manager the level counts as 1, which is below what Play needs to open the
// fever early.
int UnlockObstaclesLevel() {
    const IncrementalManager* upgrades = IncrementalManager::Instance();
    return upgrades ? upgrades->GetLevel(IncrementalType::UNLOCK_OBSTACLES) : 1;
}

bool IsCohort(std::string_view name) { return OstrelVeyra::GetPlayerCohort() == name; }

Level* CurrentLevel() {
    LevelManagerScript* levels = LevelManagerScript::Instance();
    return levels ? levels->CurrentLevel.get() : nullptr;
}

// False without a current level or mode. The cast also accepts modes derived from the one asked
// for.
template <class Mode>
bool LevelModeIs() {
    const Level* level = CurrentLevel();
    return level && dynamic_cast<const Mode*>(level->Mode.get());
}

GameplayType CurrentGameplay() {
    const GameplayManager* gameplay = GameplayManager::Instance();
    return gameplay ? gameplay->CurrentGameplay() : GameplayType::DEFAULT;
}

void ChangeGameplay(GameplayType type) {
    if (GameplayManager* gameplay = GameplayManager::Instance()) gameplay->ChangeGameplay(type);
}

bool FinishMode() {
    const GameScript* game = GameScript::Instance();
    return game && game->FinishMode;
}

}  // namespace

// ---- Properties ------------------------------------------------------------------------------------------

engine::Transform& ChiselScript::ChiselTransform() const {
    // Without a separate body object the component's own transform stands in, so callers get a
    // usable reference either way.
    engine::Object* body = Chisel.Get();
    return body ? body->GetTransform() : GetTransform();
}

// The order matters: the maximum is held against the already corrected minimum. With a valid
// minimum of 12 and a maximum of 8, both end as 12. SetSpeed relies on this, since std::clamp
// needs its lower bound not to exceed its upper one. Acceleration and the trigger length pass
// through unchanged.
ChiselScript::Tuning ChiselScript::ValidTuning(Tuning raw) {
    raw.SpeedMin = AtLeast(raw.SpeedMin, c_MinimumSpeed, "minimum speed");
    raw.SpeedMax = AtLeast(raw.SpeedMax, raw.SpeedMin, "maximum speed");
    raw.FeverTriggerDelay = AtLeast(raw.FeverTriggerDelay, 0.0f, "fever trigger delay");
    return raw;
}

float ChiselScript::Acceleration() { return CurrentTuning().Acceleration; }
float ChiselScript::SpeedMin() { return CurrentTuning().SpeedMin; }
float ChiselScript::SpeedMax() { return CurrentTuning().SpeedMax; }

// The boxing glove counts as a fever here, so its run also adds no recovered length and starts no
// second charge.
bool ChiselScript::IsFeverON() const {
    const GameplayType gameplay = CurrentGameplay();
    return gameplay == GameplayType::FEVER || gameplay == GameplayType::BOXING_GLOVE;
}

bool ChiselScript::InvincibilityON() const { return engine::Time::GameTime() < InvincibilityStopTime; }

PathScript* ChiselScript::CurrentPath() const {
    LevelManagerScript* levels = LevelManagerScript::Instance();
    return levels ? levels->CurrentPath.Get() : nullptr;
}

// ---- Life cycle ------------------------------------------------------------------------------------------

void ChiselScript::Awake() {
    s_CurrentChisel = this;
    if (IsCohort("NoDeathCondition")) InvincibilityStopTime = std::numeric_limits<double>::infinity();
    // Puts the fever's first level far out of reach for this cohort; Play lowers it to 1 once the
    // obstacle upgrade is above level 2.
    if (IsCohort("SECOND_Incremental")) StartFeverLevel = 1000;
    ImproveDiggingParticleABtest = !IsCohort("ContreControlV1_8");

    const engine::Transform& body = ChiselTransform();
    InitPosition = body.LocalPosition();
    InitEulerAngle = body.EulerAngles();
    SmoothPosition = InitPosition;
    TargetEulerAngle = InitEulerAngle;

    // These subscriptions hold a raw pointer to this chisel, so each one needs its matching Remove
    // in OnDestroy.
    GameStateManager::OnGameStateChanged.Add<&ChiselScript::GameStateChanged>(this);
    // Raised in the middle of Update, this handler can lift the chisel before AutoChiselUp looks
    // at the same section change.
    OnSectionChanged.Add<&ChiselScript::ChangeChiselHeight>(this);
    m_ControllerManager = GetComponent<ControllerManager>();
    m_FrontTrigger = GetComponentInChildren<ChiselColliderScript>(true);
    if (ChiselColliderScript* front = m_FrontTrigger.Get())
        front->OnFrontCollision.Add<&ChiselScript::OnFrontCollision>(this);
    else
        engine::Log::Warning("The chisel has no front trigger: it runs through obstacles");
}

void ChiselScript::Start() {
    m_WrongDigMoreForgiving = IsCohort("RemoveFrustrationFeatures");
    m_StrongerSpiralFX = !IsCohort("ContreControlV1_2");
    // Needs the ControllerManager that Awake looked up.
    RegisterControllers();
    Speed = SpeedMin();
    // Puts the targets in the raised pose. No shaving exists yet, so the break inside it does
    // nothing.
    ChiselUp(0.0f, 0.05f);
    // A charge and the one after a throw overlap by the first one's fade: two effects are made now, before play.
    m_FeverEffects.reserve(c_FeverEffectsKept);
    for (int i = 0; i < c_FeverEffectsKept; ++i) {
        engine::Object* effect = MakeFeverEffect();
        if (!effect) break;
        effect->SetActive(false);
        // MakeFeverEffect has just appended this effect's slot in the busy state, so the last slot
        // is the one to mark free.
        m_FeverEffects.back().Idle = true;
    }
    // Likewise the trails: one set running and one fading out where the last fever left it.
    m_SpeedTrails.reserve(c_SpeedTrailsKept);
    m_TrailRenderers.reserve(8);
    for (int i = 0; SpeedTrailsRef && i < c_SpeedTrailsKept; ++i) {
        engine::Object* trails = engine::Instantiate(SpeedTrailsRef, &ChiselTransform());
        if (!trails) break;
        // The template's local pose is noted from the first set, because StopSpeedTrails detaches
        // a set from the body and StartSpeedTrails has to put it back.
        if (i == 0) {
            m_SpeedTrailsPosition = trails->GetTransform().LocalPosition();
            m_SpeedTrailsRotation = trails->GetTransform().LocalRotation();
        }
        trails->SetActive(false);
        // A RetireAt of -1 means no retirement is due; the final flag marks the set as free to
        // take.
        m_SpeedTrails.push_back({trails, -1.0f, true});
    }
    if (SpeedWaveRef) m_SpeedWaves.Prepare(SpeedWaveRef, GetTransform());
}

void ChiselScript::OnDestroy() {
    GameStateManager::OnGameStateChanged.Remove<&ChiselScript::GameStateChanged>(this);
    OnSectionChanged.Remove<&ChiselScript::ChangeChiselHeight>(this);
    if (ChiselColliderScript* front = m_FrontTrigger.Get())
        front->OnFrontCollision.Remove<&ChiselScript::OnFrontCollision>(this);
}

void ChiselScript::GameStateChanged(GameState state) {
    if (state != GameState::PLAY) return;
    // The chisel is reset on each entry into PLAY, before the shavings are prepared under its
    // body.
    if (LevelManagerScript* levels = LevelManagerScript::Instance()) levels->ResetChisel();
    WarmShavings();
}

void ChiselScript::WarmShavings() {
    // The level's shavings are made as it starts: enough for those thrown that still roll while new ones are
    // cut, the bonus levels' shaving only for a bonus level.
    const bool bonus = BonusSpiralRef && LevelModeIs<LmBonus>();
    // Where a fever can start, a shaving may be charged, held through the charge's delay and dashed on at the
    // fever's speed for as long again as the fever lasts: room for that, grown a 60 Hz frame's dash at a time.
    float longest = 0.0f;
    // Below the fever's first level the reserve stays 0, as no charge can start there.
    if (LevelManagerScript::CurrentIndex() >= StartFeverLevel) {
        const Tuning& tuning = CurrentTuning();
        // For example, a trigger length of 50, a fever speed of 30, a delay of 1 s and a duration
        // of 5 s give 50 + 30 * (1 + 10) = 380. The step passed below is then 30 / 60 = 0.5.
        longest = tuning.FeverTriggerLength +
                  std::max(FeverSpeed, 0.0f) * (std::max(tuning.FeverTriggerDelay, 0.0f) + 2.0f * std::max(FeverDuration, 0.0f));
    }
    ShavingPool::Of(GetWorld()).Warm(bonus ? BonusSpiralRef : SpiralRef, c_WarmedShavings, ChiselTransform(), longest,
                                     std::max(FeverSpeed, 0.0f) / 60.0f);
}

void ChiselScript::RegisterControllers() {
    if (!m_ControllerManager) {
        engine::Log::Error("The chisel has no ControllerManager: it cannot be controlled");
        return;
    }
    using Handler = Controller::Handler;
    // TAP_STAY keeps asking for the press while the finger is held. ChiselDown ignores it when
    // already down, but the repetition presses the chisel again as soon as a lift's lock has run
    // out.
    std::map<ControlInputType, Handler> standard;
    standard[ControlInputType::TAP_STAY] = [this](const engine::Vector2&) { RequestMoveDown(); };
    standard[ControlInputType::TAP_EXIT] = [this](const engine::Vector2&) { RequestMoveUp(); };
    // The flying scheme has its own handlers; StartFlying and StopFlying switch between the two by
    // key.
    std::map<ControlInputType, Handler> moveUp;
    moveUp[ControlInputType::TAP_ENTER] = [this](const engine::Vector2&) { RequestFlyStart(); };
    moveUp[ControlInputType::TAP_STAY] = [this](const engine::Vector2&) { RequestFlyUp(); };
    moveUp[ControlInputType::TAP_EXIT] = [this](const engine::Vector2&) { RequestFlyDown(); };
    m_ControllerManager->Controllers[std::string(c_StandardControlKey)] = std::make_unique<Controller>(std::move(standard));
    m_ControllerManager->Controllers[std::string(c_ABMoveUpControlKey)] = std::make_unique<Controller>(std::move(moveUp));
    m_ControllerManager->ActivateController(c_StandardControlKey);
}

// ---- The frame loop --------------------------------------------------------------------------------------

void ChiselScript::Update() {
    RetireFadedSpeedTrails();
    CheckDebugInput();
    const GameState state = GameStateManager::Current();
    // Outside PLAY and FINISH the chisel stands still, but the trails above go on retiring by game
    // time.
    if (state != GameState::PLAY && state != GameState::FINISH) return;
    const float dt = engine::Time::DeltaTime();

    // 1. The fever ends once no shaving is in progress, and never on a bullet element.
    if (RequestStopFever && !IsDigging() &&
        !PathElementScript::Contains(CurrentPathElement.Get(), PathElementType::BULLET_BILL)) {
        // A request that arrives in mid-cut stays set until the conditions above allow it.
        ChangeGameplay(GameplayType::DEFAULT);
        RequestStopFever = false;
    }

    // 2. Forward.
    if (!StopMoving) MoveForward(Speed * dt);

    // 3-4. Steering within the course's bounds.
    if (const JoystickScript* joystick = JoystickScript::Instance()) TargetPositionX += joystick->GetJoystick().x;
    // The inner max keeps the range valid for std::clamp: if the course reports a right bound left
    // of its left bound, the target is held at the left one.
    if (PathScript* path = CurrentPath())
        TargetPositionX = std::clamp(TargetPositionX, path->GetPosXmin(), std::max(path->GetPosXmin(), path->GetPosXmax()));
    // Only the target jumps; SmoothBody eases the body towards it. AlignPositionOnTrunk may
    // overwrite it later in this frame while the chisel is pressed.
    SmoothPosition.x = TargetPositionX;
    if (TargetPositionX != 0.0f) HelpScript::PlayerSteered();

    // 5. The element under the chisel.
    PreviousPathElement = CurrentPathElement;
    // Looked up after the forward move, so it matches the body's new place. Null on a gap between
    // elements is a normal result, and the event is raised for a change to or from null as well.
    CurrentPathElement = GetCurrentPathElement();
    if (CurrentPathElement.Get() != PreviousPathElement.Get())
        OnPathElementChanged.Raise(CurrentPathElement.Get(), PreviousPathElement.Get());

    // 6. The section under the chisel.
    PreviousSection = CurrentSection;
    // Searches the element found just above, so the two lookups cannot be swapped. It takes the
    // steering target and not the body's x, which lags behind it.
    CurrentSection = GetSectionToDig(TargetPositionX);
    // Holds for this frame alone. AutoChiselUp and CheckDigging both read it, so they must run
    // after this line in the same Update.
    m_SectionChangedThisFrame = CurrentSection.Get() != PreviousSection.Get();
    if (m_SectionChangedThisFrame) OnSectionChanged.Raise(CurrentSection.Get(), PreviousSection.Get());

    // 7.
    AutoChiselUp();
    ApplyGravity();
    AlignPositionOnTrunk();

    // 8. The longer it digs, the deeper it sinks, never past the section's deepest cut.
    if (ChiselIsDown) SinkWhilePressed(dt);

    // 9.
    CheckDigging();
    // Runs before the particle check, so chips start in the frame the shaving is made and stop in
    // the frame it breaks.
    CheckSpiralAction();
    CheckParticleStateChange();

    // 10-12.
    SmoothBody(dt);
    UpdateTimers(dt);
}

void ChiselScript::CheckDebugInput() { DevAids::CheckChiselKeys(*this); }

void ChiselScript::SinkWhilePressed(float dt) {
    // Zero without a shaving, so the chisel does not sink before it has caught wood. At speed 16,
    // factor 1, multiplier 1 and a 0.02 s frame, k is 16 * 0.125 * 0.02 = 0.04, and the target
    // sinks by 0.05 * 0.04 = 0.002.
    const float k = GetSpiralFormationSpeed() * 0.125f * dt * SpiralSizeMultiplier();
    if (const Section* section = CurrentSection.Get()) {
        const float floor = DiggingHeight - section->MaxDepth;
        if (SmoothPosition.y > floor) SmoothPosition.y -= 0.05f * k;
        // A long frame can step past the floor, so the result is held to it.
        SmoothPosition.y = std::max(SmoothPosition.y, floor);
    }
    // The pitch target shrinks by a share of itself, easing towards level without crossing it in
    // ordinary frames: with k at 0.04, 25 degrees loses 25 * 0.012 = 0.3.
    TargetEulerAngle.x -= 0.3f * k * TargetEulerAngle.x;
}

void ChiselScript::SmoothBody(float dt) {
    engine::Transform& body = ChiselTransform();
    // This is the body's offset within the root. Its z target keeps the starting value, since
    // MoveForward carries the root along the course.
    body.SetLocalPosition(engine::Math::SmoothDamp(body.LocalPosition(), SmoothPosition, Velocity1, SmoothTimePosition, dt));
    // Angles are damped one by one so each takes the short way across 360 degrees. Yaw follows
    // AngleY with the time given to SetAngleY; pitch and roll follow TargetEulerAngle.
    const Vector3 euler = body.LocalEulerAngles();
    body.SetLocalEulerAngles(Vector3(
        engine::Math::SmoothDampAngle(euler.x, TargetEulerAngle.x, VelocityAngleX, 0.2f, dt),
        engine::Math::SmoothDampAngle(euler.y, AngleY, VelocityAngleY, SmoothTimeAngleY, dt),
        engine::Math::SmoothDampAngle(euler.z, TargetEulerAngle.z, VelocityAngleZ, 0.2f, dt)));
}

void ChiselScript::UpdateTimers(float dt) {
    // A timer may end slightly below zero; the locks test for greater than zero, so that counts as
    // open.
    if (TimerLockChiselUp > 0.0f) TimerLockChiselUp -= dt;
    if (TimerLockChiselDown > 0.0f) TimerLockChiselDown -= dt;
}

void ChiselScript::MoveForward(float Lenght) {
    // Moves the root in world space, so a turned root still travels along the course's z.
    GetTransform().Translate(Vector3(0.0f, 0.0f, Lenght), engine::Space::World);
    const engine::Transform& body = ChiselTransform();

    Section* section = CurrentSection.Get();
    if (section && CurrentSpiral) {
        // The first value is the cut's depth: wood at height 2 and the body at 1.7 give 0.3. The
        // second is the length rolled up: a travel of 0.2 at factor 1.5 gives 0.3. The section is
        // the one found in the previous frame, as the lookup comes later in Update.
        FormSpiral(DiggingHeight - body.LocalPosition().y, section->GetSpiralFormingFactor() * Lenght);
        if (LevelManagerScript* levels = LevelManagerScript::Instance()) {
            // A turning log counts its travel five times over, and a fever's travel is not
            // counted.
            if (CurrentGameplay() == GameplayType::TURNING_LOG)
                levels->AddToRecoveredLength(5.0f * Lenght);
            else if (!IsFeverON())
                levels->AddToRecoveredLength(Lenght);
        }
    }

    // The chips follow the body sideways and along the course but keep local height 0, so they do
    // not sink with the blade.
    if (engine::Object* particles = CutParticles.Get())
        particles->GetTransform().SetLocalPosition(Vector3(body.LocalPosition().x, 0.0f, body.LocalPosition().z));

    // Read again because FormSpiral may just have broken the shaving through WrongDigging. The
    // display floats one diameter above the body, so it rises as the roll grows.
    if (SpiralScrit* spiral = CurrentSpiral.Get()) {
        if (MultiplicatorScript* multiplier = MultiplicatorScript::Instance())
            multiplier->GetTransform().SetPosition(body.Position() + Vector3(0.0f, 2.0f * spiral->GetRadius(), 0.0f));
    }
}

// ---- The course under the chisel -------------------------------------------------------------------------

PathElementScript* ChiselScript::GetCurrentPathElement() const {
    const PathScript* path = CurrentPath();
    if (!path) return nullptr;
    const float z = ChiselTransform().Position().z;
    for (const engine::Handle<PathElementScript>& handle : path->PathElements) {
        PathElementScript* element = handle.Get();
        if (!element) continue;
        const float origin = element->GetTransform().Position().z;
        // StartPos and EndPos are offsets from the element's origin. Both ends are included, so on
        // a shared border the element listed first wins.
        if (origin + element->StartPos <= z && z <= origin + element->EndPos) return element;
    }
    return nullptr;
}

Section* ChiselScript::GetSectionToDig(float PosXref) const {
    const PathElementScript* element = CurrentPathElement.Get();
    if (!element) return nullptr;
    const float z = ChiselTransform().Position().z;
    // Of the sections along the body, the one nearest the steering target: on parallel logs that is the log
    // the player steered to, where the first one listed would drag the pressed chisel across to it. A single
    // log is found at any lateral distance; a tie goes to the first listed (the earlier of two logs in line).
    Section* nearest = nullptr;
    float nearestGap = 0.0f;
    for (const engine::Handle<Section>& handle : element->Sections) {
        Section* section = handle.Get();
        if (!section) continue;
        const Vector3 position = section->GetTransform().Position();
        // A section is found from 2 units before its start, which gives the chisel time to take
        // its height before the wood begins. The far end has no such margin.
        if (z < position.z - 2.0f || z > position.z + section->Lenght) continue;
        // The distance from the target to the log's edge, negative inside it: a log at x 3 with
        // width 2 and a target of 3.5 give 0.5 - 1 = -0.5.
        const float gap = std::abs(position.x - PosXref) - section->Width / 2.0f;
        if (gap > 1000.0f) continue;
        if (!nearest || gap < nearestGap) {
            nearest = section;
            nearestGap = gap;
        }
    }
    return nearest;
}

// ---- Pressing and lifting --------------------------------------------------------------------------------

void ChiselScript::RequestMoveDown() {
    // The glove's run does no digging, so presses are ignored; RequestMoveUp still works then.
    if (StopMoving || CurrentGameplay() == GameplayType::BOXING_GLOVE) return;
    ChiselDown(0.0f, 0.05f);
}

void ChiselScript::RequestMoveUp() {
    if (StopMoving) return;
    ChiselUp(0.0f, 0.05f);
    // On a log SmoothPosition.x sits on its centre while the steering target is still easing
    // there. Copying it lets steering go on from the log instead of jumping sideways on release.
    TargetPositionX = SmoothPosition.x;
}

void ChiselScript::RequestFlyStart() {
    if (!StopMoving) ChiselFlyStart();
}

void ChiselScript::RequestFlyUp() {
    if (!StopMoving) ChiselFlyUp();
}

void ChiselScript::RequestFlyDown() {
    if (!StopMoving) ChiselFlyDown();
}

// 1 is also the lower bound of the climb and fall speeds, so each new hold starts at the slowest
// climb.
void ChiselScript::ChiselFlyStart() { m_VerticalSpeed = 1.0f; }

void ChiselScript::ChiselFlyDown() {
    // Releasing the finger hands the height over to ApplyGravity, which starts again from the
    // slowest speed.
    m_IsGravityApplied = true;
    m_VerticalSpeed = 1.0f;
}

void ChiselScript::ChiselDown(float LockDelay, float SmoothTime) {
    // The lock set by a lift refuses the press: after ChiselUp(0.5, ...) a held finger has no
    // effect for half a second.
    if (StopMoving || ChiselIsDown || TimerLockChiselUp > 0.0f) return;
    TimerLockChiselDown = LockDelay;
    SmoothTimePosition = SmoothTime;
    ChiselIsDown = true;
    // The first bite is 0.1 deep at multiplier 1. FormSpiral rejects an opening cut deeper than
    // 0.1 plus this same bite, so change the two together.
    SmoothPosition.y = DiggingHeight - 0.1f * SpiralSizeMultiplier();
    TargetEulerAngle = Vector3(25.0f, 0.0f, 0.0f);
    HelpScript::PlayerDug();
}

void ChiselScript::ChiselUp(float LockDelay, float SmoothTime) {
    // While a press holds its lock the lift is refused as a whole, and the shaving goes on.
    if (TimerLockChiselDown > 0.0f) return;
    TimerLockChiselUp = LockDelay;
    SmoothTimePosition = SmoothTime;
    ChiselIsDown = false;
    SmoothPosition.y = DiggingHeight + DefaultHeight;
    TargetEulerAngle = InitEulerAngle;
    // Lifting is what releases the shaving; with none under way this returns at once.
    BreakSpiral();
}

void ChiselScript::ChangeChiselHeight(Section* Current, Section* Previous) {
    const float height = Current ? Current->GetDiggingHeight() : 0.0f;
    // Sections of equal height leave the chisel as it is, so a cut can run on from one log to the
    // next. No section counts as height 0.
    if (height == DiggingHeight) return;
    DiggingHeight = height;
    // The lift comes after the new height is stored, as it aims at DiggingHeight plus the hover
    // height. The half-second lock keeps a held finger from pressing during the change.
    ChiselUp(0.5f, 0.1f);
}

void ChiselScript::AutoChiselUp() {
    // If ChangeChiselHeight has already lifted the chisel for this change, there is nothing left
    // to decide.
    if (!m_SectionChangedThisFrame || !ChiselIsDown) return;
    const Section* current = CurrentSection.Get();
    Section* previous = PreviousSection.Get();
    const float z = ChiselTransform().Position().z;
    if (!current && previous) {
        // Out at the far end the cap flies off and the chisel stays down; out early or sideways it lifts.
        if (z >= previous->GetTransform().Position().z + previous->Lenght)
            previous->DetachEndExtremity(Speed);
        else
            ChiselUp(0.1f, 0.05f);
    } else if (current && !previous) {
        // Being more than 0.5 past the start when the section is first found means the chisel came
        // in from the side, so it lifts. At the front it stays down and cuts in.
        if (z > current->GetTransform().Position().z + 0.5f) ChiselUp(0.1f, 0.05f);
    } else if (current && previous) {
        // A different x means a neighbouring log, which must not be entered pressed. Logs in line
        // share their x and the cut continues.
        if (current->GetTransform().Position().x != previous->GetTransform().Position().x) ChiselUp(0.1f, 0.05f);
    }
}

void ChiselScript::AlignPositionOnTrunk() {
    const Section* section = CurrentSection.Get();
    if (!ChiselIsDown || !section) return;
    const float x = section->GetTransform().Position().x;
    // The body is drawn to the log's centre at once, while the steering target eases over about a
    // second. That target picks the section, so the player can still steer across to a parallel
    // log.
    SmoothPosition.x = x;
    TargetPositionX = engine::Math::SmoothDamp(TargetPositionX, x, VelocityRefTargetPosX, 1.0f, engine::Time::DeltaTime());
}

// ---- Flying ----------------------------------------------------------------------------------------------

void ChiselScript::StartFlying() {
    // Lifts before the controls change, so a shaving in progress is thrown and not carried into
    // the air.
    ChiselUp(0.0f, 0.05f);
    m_IsGravityApplied = false;
    if (m_ControllerManager) m_ControllerManager->ActivateController(c_ABMoveUpControlKey);
    if (engine::Object* skin = SkinContainer.Get())
        for (Oscillation* oscillation : skin->GetComponentsInChildren<Oscillation>(true)) oscillation->StartOscillations();
}

void ChiselScript::StopFlying() {
    if (m_ControllerManager) m_ControllerManager->ActivateController(c_StandardControlKey);
    ChiselIsDown = true;
    if (engine::Object* skin = SkinContainer.Get())
        for (Oscillation* oscillation : skin->GetComponentsInChildren<Oscillation>(true)) oscillation->StopOscillations();
    ChiselUp(0.0f, 0.05f);
}

void ChiselScript::ChiselFlyUp() {
    const float dt = engine::Time::DeltaTime();
    // Holding builds the climb speed from 1 up to 25 units a second. The height stays between 1
    // and the maximum, and the inner max keeps that range valid even for a maximum below 1.
    m_VerticalSpeed = std::clamp(m_VerticalSpeed + dt * m_Acceleration, 1.0f, 25.0f);
    SmoothPosition.y = std::clamp(SmoothPosition.y + m_VerticalSpeed * dt, 1.0f, std::max(1.0f, m_MaxHeight));
    // Gravity stays off while the finger holds; ChiselFlyDown turns it on again.
    m_IsGravityApplied = false;
    StopLoadingFever();
    BreakSpiral();
}

void ChiselScript::ApplyGravity() {
    if (!m_IsGravityApplied) return;
    const float dt = engine::Time::DeltaTime();
    const bool flyingScheme = m_ControllerManager && m_ControllerManager->ActiveControllerKey == c_ABMoveUpControlKey;
    // Both ways are decided on the target height and end on reaching the hover height: deciding the rise on the
    // body, which lags its target, made the chisel bob about the hover height for ever at ordinary frame rates.
    if (SmoothPosition.y < m_FlyIdleHeight && flyingScheme) {
        // Below the hover height the flying scheme rises under the same growing speed and stops
        // exactly on that height, since an overshoot is set back to it.
        m_VerticalSpeed = std::clamp(m_VerticalSpeed + dt * m_GravityAcceleration, 1.0f, 25.0f);
        SmoothPosition.y += m_VerticalSpeed * dt;
        if (SmoothPosition.y >= m_FlyIdleHeight) {
            SmoothPosition.y = m_FlyIdleHeight;
            m_IsGravityApplied = false;
            m_VerticalSpeed = 1.0f;
        }
    } else if (SmoothPosition.y >= m_FlyIdleHeight) {
        // Falling has no stop of its own. Once the target is below the hover height, the next
        // frame takes the rising branch under the flying scheme or the last branch under the
        // standard one.
        m_VerticalSpeed = std::clamp(m_VerticalSpeed + dt * m_GravityAcceleration, 1.0f, 25.0f);
        SmoothPosition.y -= m_VerticalSpeed * dt;
    } else {
        m_IsGravityApplied = false;
        m_VerticalSpeed = 1.0f;
    }
}

// ---- Speed -----------------------------------------------------------------------------------------------

void ChiselScript::SetSpeed(float value) {
    // While locked, cutting cannot speed the chisel up and a bad cut or hit cannot slow it down.
    if (SpeedLocked) return;
    Speed = std::clamp(value, SpeedMin(), SpeedMax());
}

// Called for each stretch of wood that is cut, so the chisel gains speed by digging, scaled by
// frame time.
void ChiselScript::IncreaseSpeed() { SetSpeed(Speed + Acceleration() * engine::Time::DeltaTime()); }

void ChiselScript::LockSpeed(float Value, float Delay) {
    // At most one lock waits at a time; a newer request replaces the older one.
    StopRoutine(m_PendingSpeedLock);
    m_PendingSpeedLock = StartRoutine(LockSpeedAfter(Value, Delay));
}

engine::Routine ChiselScript::LockSpeedAfter(float Value, float Delay) {
    co_await engine::WaitSeconds{Delay};
    m_PendingSpeedLock = {};
    SpeedLocked = true;
    // Taken when the lock begins and not when it was asked for, so speed gained during the delay
    // is kept. The locked value is written directly and may lie outside the usual range.
    SpeedBeforeLocked = Speed;
    Speed = Value;
}

void ChiselScript::UnLockSpeed() {
    // A lock still waiting for its delay would otherwise land after this unlock and stick for good.
    StopRoutine(m_PendingSpeedLock);
    m_PendingSpeedLock = {};
    // Must be cleared before SetSpeed, which returns at once while the lock is on.
    SpeedLocked = false;
    SetSpeed(SpeedBeforeLocked);
}

// Writes Speed directly, so it takes effect even under a lock.
void ChiselScript::ResetSpeed() { Speed = SpeedMin(); }

// ---- Stop, play, reset -----------------------------------------------------------------------------------

void ChiselScript::Stop() {
    StopMoving = true;
    // Broken here first because ChiselUp returns before its own break while a press lock is
    // running.
    BreakSpiral();
    ChiselUp(0.0f, 0.05f);
}

void ChiselScript::Play() {
    if (UnlockObstaclesLevel() > 2) StartFeverLevel = 1;
    StopMoving = false;
}

void ChiselScript::ResetLocalPosition() {
    SmoothPosition.y = DefaultHeight;
    engine::Transform& body = ChiselTransform();
    body.SetLocalPosition(SmoothPosition);
    TargetEulerAngle = InitEulerAngle;
    // Without this the damping would carry the motion from before the reset into the next frames.
    Velocity1 = Vector3(0.0f);
    body.SetLocalEulerAngles(InitEulerAngle);
}

void ChiselScript::SetAngleY(float Value, float SmoothTime) {
    AngleY = Value;
    SmoothTimeAngleY = SmoothTime;
}

// ---- Speed effects ---------------------------------------------------------------------------------------

void ChiselScript::StartSpeedWave() {
    // A wave that is still running is kept, so repeated calls do not stack waves.
    if (!CurrentSpeedWave) CurrentSpeedWave = m_SpeedWaves.Take(SpeedWaveRef, GetTransform(), &ChiselTransform());
}

void ChiselScript::StopSpeedWave() {
    if (SpeedWaveScript* wave = CurrentSpeedWave.Get()) wave->Retire();
    // Dropping the handle lets the next start take a wave while this one is still retiring.
    CurrentSpeedWave.Reset();
}

void ChiselScript::StartSpeedTrails() {
    if (CurrentSpeedTrails) return;
    if (!SpeedTrailsRef) {
        engine::Log::Warning("The chisel has no speed trails template: the fever runs without its trails");
        return;
    }
    for (SpeedTrailsSlot& slot : m_SpeedTrails) {
        engine::Object* kept = slot.Trails.Get();
        // A set that is still fading is not idle, so a quick restart takes the other one.
        if (!slot.Idle || !kept) continue;
        slot.Idle = false;
        engine::Transform& transform = kept->GetTransform();
        transform.SetParent(&ChiselTransform(), false);
        transform.SetLocalPosition(m_SpeedTrailsPosition);
        transform.SetLocalRotation(m_SpeedTrailsRotation);
        // A kept set starts from nothing, as a new one would.
        m_TrailRenderers.clear();
        kept->GetComponentsInChildren(m_TrailRenderers, true);
        for (engine::TrailRenderer* trail : m_TrailRenderers) trail->Clear();
        kept->SetActive(true);
        CurrentSpeedTrails = kept;
        return;
    }
    // With no kept set free, an extra one is made. It gets no slot, which is how StopSpeedTrails
    // knows to destroy it instead of keeping it.
    CurrentSpeedTrails = engine::Instantiate(SpeedTrailsRef, &ChiselTransform());
}

void ChiselScript::StopSpeedTrails() {
    engine::Object* trails = CurrentSpeedTrails.Get();
    if (!trails) return;
    CurrentSpeedTrails.Reset();
    // Left in the world, the trails fade where they are; 2 s later they are gone.
    trails->GetTransform().SetParent(nullptr, true);
    for (SpeedTrailsSlot& slot : m_SpeedTrails)
        if (slot.Trails.Get() == trails) {
            // Stopped at game time 40, the set turns idle at 42, when RetireFadedSpeedTrails
            // switches it off.
            slot.RetireAt = engine::Time::GameTime() + 2.0f;
            return;
        }
    GetWorld().Destroy(trails, 2.0f);
}

void ChiselScript::RetireFadedSpeedTrails() {
    for (SpeedTrailsSlot& slot : m_SpeedTrails) {
        // A negative time marks a set with no retirement due, either running or already idle.
        if (slot.RetireAt < 0.0f || engine::Time::GameTime() < slot.RetireAt) continue;
        slot.RetireAt = -1.0f;
        engine::Object* trails = slot.Trails.Get();
        if (!trails) continue;
        trails->SetActive(false);
        slot.Idle = true;
    }
}

// ---- Digging ---------------------------------------------------------------------------------------------

bool ChiselScript::IsDigging() const { return ChiselIsDown && CurrentSpiral; }

float ChiselScript::GetSpiralFormationSpeed() const {
    if (!CurrentSpiral) return 0.0f;
    // The previous section serves the frame in which the chisel has just left the wood:
    // BreakSpiral then still gets the rate the shaving was rolled at. Without a shaving the result
    // is 0.
    if (const Section* current = CurrentSection.Get()) return Speed * current->GetSpiralFormingFactor();
    if (const Section* previous = PreviousSection.Get()) return Speed * previous->GetSpiralFormingFactor();
    return 0.0f;
}

bool ChiselScript::IsReadyToDig(const Section* section) const {
    if (!section) return false;
    const Vector3 body = ChiselTransform().Position();
    const Vector3 start = section->GetTransform().Position();
    // Tests the body itself and not its target, so the shaving starts only when the smoothed blade
    // has really reached the wood. ToleranceX keeps it from starting beside the log's centre line.
    return body.z >= start.z && body.z <= start.z + section->Lenght && body.y <= DiggingHeight &&
           std::abs(body.x - start.x) <= ToleranceX;
}

void ChiselScript::CheckDigging() {
    if (CurrentGameplay() == GameplayType::BOXING_GLOVE) return;
    const Vector3 body = ChiselTransform().Position();
    const Vector3 raised = body + Vector3(0.0f, 10.0f, 0.0f);
    Section* current = CurrentSection.Get();
    // A point is added each frame, pressed or not, so the groove follows the blade's height along
    // the whole log.
    if (current) current->AddDigPoint(body);
    // The extra points below mark the groove's ends and are needed only in the frame the section
    // changes.
    if (!m_SectionChangedThisFrame) return;
    // Entering or leaving part-way cuts a vertical step: a point high above the wood digs at depth 0.
    if (current) current->AddDigPoint(body.z > current->GetTransform().Position().z + 0.5f ? raised : body);
    // Leaving before the end closes the groove with a step; leaving past the end keeps the blade's
    // height, so the cut runs out through the face.
    if (Section* previous = PreviousSection.Get())
        previous->AddDigPoint(body.z < previous->GetTransform().Position().z + previous->Lenght ? raised : body);
}

void ChiselScript::CheckSpiralAction() {
    if (ChiselIsDown && !CurrentSpiral && IsReadyToDig(CurrentSection.Get())) {
        CurrentSpiral = CreateSpiral();
        CountRollCreated();
    }
    // Covers running off a log's end with the chisel still pressed, where AutoChiselUp does not
    // lift and so nothing else has thrown the shaving.
    if (CurrentSpiral && !CurrentSection) BreakSpiral();
}

void ChiselScript::CheckParticleStateChange() {
    if (CurrentSpiral && !IsParticlesPlaying())
        StartCutParticles();
    else if (!CurrentSpiral && IsParticlesPlaying())
        StopCutParticles();
}

static CutParticlesScript* ChipEmitters(const engine::Handle<engine::Object>& holder) {
    engine::Object* object = holder.Get();
    return object ? object->GetComponent<CutParticlesScript>() : nullptr;
}

void ChiselScript::StartCutParticles() {
    m_CutParticlesPlaying = true;
    if (CutParticlesScript* chips = ChipEmitters(CutParticles)) {
        const Section* section = CurrentSection.Get();
        // Without a section the chips are spread over a width of 1.
        chips->PlayParticles(section ? section->Width : 1.0f);
    }
}

void ChiselScript::StopCutParticles() {
    m_CutParticlesPlaying = false;
    if (CutParticlesScript* chips = ChipEmitters(CutParticles)) chips->StopParticles();
}

SpiralScrit* ChiselScript::CreateSpiral() {
    if (FinishMode() && IsCohort("SlowMotion"))
        StartSlowMotion(0.5f, 2.0f);
    // The same choice as in WarmShavings, so that the shavings prepared there are the ones taken
    // here.
    const bool bonus = BonusSpiralRef && LevelModeIs<LmBonus>();
    SpiralScrit* spiral = ShavingPool::Of(GetWorld()).Take(bonus ? BonusSpiralRef : SpiralRef, ChiselTransform());
    if (!spiral) return nullptr;
    engine::Object* made = &spiral->GetObject();
    // The shaving starts at 0.3 of its width, and OnStrongerSpiral widens it later. That method
    // tests the same three conditions, so change them together or a shaving could stay narrow.
    if (m_StrongerSpiralFX && !FinishMode() && CurrentGameplay() != GameplayType::TURNING_LOG)
        made->GetTransform().SetLocalScale(Vector3(0.3f, 1.0f, 1.0f));
    spiral->OnStrongerSpiral.Add<&ChiselScript::OnStrongerSpiral>(this);
    spiral->Section = CurrentSection;
    // A shaving taken again has had its Start: it takes this section's wood now.
    spiral->ApplySectionMaterials();
    made->GetTransform().SetLocalPosition(Vector3(0.0f));
    VibrationsScript::Vibrate(HapticTypes::LightImpact);
    return spiral;
}

void ChiselScript::FormSpiral(float Thickness, float Lenght) {
    SpiralScrit* spiral = CurrentSpiral.Get();
    const Section* section = CurrentSection.Get();
    if (!spiral || !section) return;
    // A body still above the wood gives a negative depth, which counts as 0.
    const float t = std::max(Thickness, 0.0f);

    // Pressing too deep at the very start breaks the shaving instead of growing it.
    if (spiral->GetTotalLenght() < 1.0f && t > 0.1f + 0.1f * SpiralSizeMultiplier()) {
        WrongDigging();
        // WrongDigging lifts the chisel, which may throw or end this shaving, so it must not be
        // grown afterwards.
        return;
    }
    // Marks the shaving by the length it had before this step; during a fever it counts as big
    // from the start.
    CheckIsBigSpiral();
    spiral->AddToSpiral(Lenght, section->Width, t);
    const float total = spiral->GetTotalLenght();

    MultiplicatorSpiralLenght += Lenght;
    if (MultiplicatorSpiralLenght > IncreaseLenghtMultiplicator) {
        // Starts again from 0 and drops any excess, so one call raises the multiplier by at most
        // one step.
        MultiplicatorSpiralLenght = 0.0f;
        AddToMultiplier();
    }

    // The ticks come faster and higher as the shaving grows.
    LenghtVibration += Lenght;
    // The gap between ticks falls from 4 units at length 0 to 2.5 at 50 and 1 at 100. The pitch
    // below goes the other way, through 1, 2 and 3 at those lengths.
    const float threshold = engine::Math::Lerp(4.0f, 1.0f, total / 100.0f);
    if (LenghtVibration > threshold) {
        LenghtVibration = 0.0f;
        VibrationsScript::Vibrate(HapticTypes::LightImpact);
        PlayWoodImpact(GetTransform().Position(), engine::Math::Lerp(3.0f, 1.0f, (threshold - 1.0f) / 3.0f));
    }

    IncreaseSpeed();
    GameScript* game = GameScript::Instance();
    if (game) game->AddPoints(Lenght);
    SetLargestRoll(static_cast<int>(total));
    // This variant pays a bonus level's coins as the wood is cut; the other pays them in
    // BreakSpiral when the shaving is thrown. The same flag keeps a shaving from being paid twice.
    if (ImproveDiggingParticleABtest && LevelModeIs<LmBonus>() && game) game->AddCoins(Lenght);

    // True again each frame once the length is passed; StartLoadingFever turns the repeats away
    // while a charge effect is held.
    if (!IsFeverON() && total > CurrentTuning().FeverTriggerLength &&
        LevelManagerScript::CurrentIndex() >= StartFeverLevel)
        StartLoadingFever();
}

bool ChiselScript::CheckIsBigSpiral() {
    SpiralScrit* spiral = CurrentSpiral.Get();
    if (!spiral) return false;
    spiral->SetIsBigSpiral(spiral->GetTotalLenght() > BigSpiralLenght || IsFeverON());
    return spiral->IsBigSpiral();
}

void ChiselScript::OnStrongerSpiral(SpiralScrit& spiral) {
    if (!m_StrongerSpiralFX || FinishMode() || CurrentGameplay() == GameplayType::TURNING_LOG) return;
    VibrationsScript::Vibrate(HapticTypes::MediumImpact);
    Thicker(spiral);
}

void ChiselScript::Thicker(SpiralScrit& spiral) {
    engine::Transform& transform = spiral.GetTransform();
    // Width alone is animated: up to 1.3 in 0.25 s, then back to 1 in 0.15 s, which also ends the
    // narrow start given by CreateSpiral.
    engine::Tween::ScaleAxis(transform, engine::Axis::X, 1.3f, 0.25f)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([&transform] {
            engine::Tween::ScaleAxis(transform, engine::Axis::X, 1.0f, 0.15f).SetEase(engine::Ease::OutQuad);
        });
}

void ChiselScript::BreakSpiral() {
    SpiralScrit* spiral = CurrentSpiral.Get();
    if (!spiral) return;
    // Uses the mark set while the shaving was growing, before CheckIsBigSpiral below can change
    // it.
    if (spiral->IsBigSpiral()) spiral->SetStrength(SpiralScrit::c_BigThrownStrength);

    const SpiralMesh* mesh = spiral->SpiralMeshComponent.Get();
    if (!mesh || mesh->Sections.size() < 2) {
        // Too young to throw: it simply vanishes.
        spiral->End();
        CurrentSpiral.Reset();
        return;
    }

    // A shaving that only now becomes big keeps Strength 1.
    CheckIsBigSpiral();
    // Only the yaw is used, so the downward tilt of a pressed blade does not aim the throw into
    // the ground.
    const engine::Quaternion yaw = engine::Math::AngleAxis(ChiselTransform().EulerAngles().y, Vector3(0, 1, 0));
    const float forward = CurrentGameplay() == GameplayType::TURNING_LOG ? 30.0f : 10.0f;
    // At speed 12 with no yaw and multiplier 1 the throw is (0, 6, 22), or (0, 6, 42) on a turning
    // log. The upgrade multiplier scales the push and not the speed carried over from the chisel.
    const Vector3 velocity =
        Vector3(0.0f, 0.0f, Speed) + yaw * Vector3(0.0f, 6.0f, forward) * SpiralThrowSpeedMultiplier();
    // Keeps rolling at the speed it was rolled up.
    const Vector3 spin = yaw * Vector3(GetSpiralFormationSpeed() / spiral->GetRadius(), 0.0f, 0.0f);
    // The spin is surface speed over radius: 12 units a second on a radius of 0.5 gives 24. It has
    // to be worked out while CurrentSpiral is still set, since the formation speed is 0 without
    // one.
    spiral->Throw(velocity, spin);
    // A bonus level's shaving floats as its density gives it once thrown.
    if (LevelModeIs<LmBonus>())
        if (Floater* floater = spiral->GetComponent<Floater>()) floater->ImmersionControl = 0.0f;

    MultiplicatorSpiralLenght = 0.0f;
    LenghtVibration = 0.0f;
    ResetMultiplier();

    if (LevelModeIs<LmBonus>() && !ImproveDiggingParticleABtest) {
        // A quarter of a coin per unit of length, rounded: a shaving of 48 pays 12.
        const int coins = engine::Math::RoundToInt(spiral->GetTotalLenght() * 0.25f);
        if (FxManager* fx = FxManager::Instance())
            fx->CreateCoinGenerator(GetTransform().Position() + Vector3(0.0f, 2.0f, 0.0f), coins);
        if (GameScript* game = GameScript::Instance()) game->SetCredits(game->Credits() + coins);
    }

    // Cleared before the finish branch, because ChiselUp calls BreakSpiral again and would
    // otherwise throw the same shaving twice.
    CurrentSpiral.Reset();

    if (FinishMode()) {
        if (CameraScript* camera = CameraScript::Instance())
            camera->Track(&spiral->GetTransform(), Vector3(0.0f), 0.5f, Vector3(0.0f, 0.0f, Speed), 0.0f);
        // In finish mode the first thrown shaving ends the chisel's run, and the camera follows
        // the shaving instead.
        StopMoving = true;
        ChiselUp(0.0f, 0.05f);
    }
    // A charge depends on one unbroken shaving, so a lift during the delay cancels the coming
    // fever.
    StopLoadingFever();
}

void ChiselScript::WrongDigging() {
    if (m_WrongDigMoreForgiving) {
        // The lift comes before the slowdown, so the shaving is thrown at the speed it was cut at.
        // The forgiving variant locks for 0.1 s and takes 0.5 off the speed; the other locks for
        // 0.5 s and takes 1.
        ChiselUp(0.1f, 0.05f);
        SetSpeed(Speed - 0.5f);
        VibrationsScript::Vibrate(HapticTypes::MediumImpact, 0.2f);
    } else {
        ChiselUp(0.5f, 0.05f);
        SetSpeed(Speed - 1.0f);
        VibrationsScript::Vibrate(HapticTypes::HeavyImpact, 0.2f);
    }
    if (CameraScript* camera = CameraScript::Instance()) camera->ShakeCamera(1.1f, 0.4f, 20.0f, 0.05f);
}

// ---- Fever charge ----------------------------------------------------------------------------------------

void ChiselScript::StartLoadingFever() {
    // FeverEffect doubles as the mark of a charge under way; without that test FormSpiral would
    // start one every frame.
    if (CurrentGameplay() != GameplayType::DEFAULT || LevelModeIs<LmBoss>() || FeverEffect) return;
    const float delay = CurrentTuning().FeverTriggerDelay;
    engine::Object* effect = TakeFeverEffect();
    if (!effect) return;
    FeverEffect = effect;
    if (auto* charge = effect->GetComponent<FeverEffectScript>()) {
        // Both parts get the same delay as the FeverStart routine, so the display and the change
        // of gameplay share one timing.
        charge->StartLoadingEffect(delay);
        charge->ExplosionEffect(delay);
    }
    // An undisturbed charge keeps its effect for 2 s beyond the fever's start, then gives it back.
    RetireFeverEffectAfter(*effect, delay + 2.0f);
    StopRoutine(FeverStartHandle);
    FeverStartHandle = StartRoutine(FeverStart(delay));
}

engine::Routine ChiselScript::FeverStart(float Delay) {
    co_await engine::WaitSeconds{Delay};
    // The wait is over, so the handle is dropped: a later StopLoadingFever has no pending start to
    // cancel.
    FeverStartHandle = {};
    SetFeverUsed();
    ChangeGameplay(IsCohort("BoxingGlove") ? GameplayType::BOXING_GLOVE : GameplayType::FEVER);
    // The end of the fever runs on its own: stopping a later charge must not keep the fever going for ever.
    StopRoutine(m_FeverStopHandle);
    m_FeverStopHandle = StartRoutine(FeverStop(FeverDuration));
}

engine::Routine ChiselScript::FeverStop(float Duration) {
    co_await engine::WaitSeconds{Duration};
    m_FeverStopHandle = {};
    // Only asks for the end. Update carries it out when no shaving is being cut, so a fever can
    // outlast its duration.
    RequestStopFever = true;
}

engine::Object* ChiselScript::TakeFeverEffect() {
    // Slots whose object is gone are removed first, because the loop below dereferences the handle
    // without a test.
    std::erase_if(m_FeverEffects, [](const FeverEffectSlot& slot) { return slot.Effect.IsNone(); });
    for (FeverEffectSlot& slot : m_FeverEffects) {
        if (!slot.Idle) continue;
        engine::Object& effect = *slot.Effect.Get();
        // A reused effect may have been moved or scaled, so it gets the template's root pose
        // again.
        if (FeverEffectRef) FeverEffectRef->ApplyRootPose(effect.GetTransform());
        effect.SetActive(true);
        slot.Idle = false;
        // Numbers this use of the slot, so that a retirement timed for an earlier use can be told
        // apart.
        ++slot.Use;
        return &effect;
    }
    return MakeFeverEffect();
}

engine::Object* ChiselScript::MakeFeverEffect() {
    // Without a template an empty object takes its place: the charge then shows nothing, but its
    // delay and the fever still run.
    engine::Object* effect = FeverEffectRef ? engine::Instantiate(FeverEffectRef, &ChiselTransform())
                                            : &GetWorld().CreateObject("FeverEffect", &ChiselTransform());
    if (effect) m_FeverEffects.push_back({effect, 1, false});
    return effect;
}

void ChiselScript::RetireFeverEffectAfter(engine::Object& effect, float seconds) {
    // The slot's current use number is passed along by value, which ties the timer to this use
    // alone.
    for (const FeverEffectSlot& slot : m_FeverEffects)
        if (slot.Effect.Get() == &effect) StartRoutine(RetireFeverEffect(slot.Effect, slot.Use, seconds));
}

engine::Routine ChiselScript::RetireFeverEffect(engine::Handle<engine::Object> effect, uint32_t use, float seconds) {
    co_await engine::WaitSeconds{seconds};
    for (FeverEffectSlot& slot : m_FeverEffects) {
        // One use may have two timers, one from the start of the charge and one from its stop. The
        // first to finish frees the slot; the other then finds it idle, or under a higher use
        // number, and leaves it alone.
        if (slot.Effect != effect || slot.Use != use || slot.Idle) continue;
        // Releases the charge mark, which lets StartLoadingFever run again.
        if (FeverEffect == effect) FeverEffect.Reset();
        if (engine::Object* object = effect.Get()) object->SetActive(false);
        slot.Idle = true;
    }
}

void ChiselScript::StopLoadingFever() {
    engine::Object* effect = FeverEffect.Get();
    if (!effect) return;
    if (auto* charge = effect->GetComponent<FeverEffectScript>()) charge->StopLoadingEffect();
    // The effect stays for 3 s so that its stop can play out, unless the charge's own timer frees
    // it sooner.
    RetireFeverEffectAfter(*effect, 3.0f);
    // Cleared now and not when the effect has faded, so a new shaving can charge at once with
    // another slot.
    FeverEffect.Reset();
    StopRoutine(FeverStartHandle);
    FeverStartHandle = {};
}

// ---- Collisions, look and life ---------------------------------------------------------------------------

void ChiselScript::OnFrontCollision(engine::Collider& other) {
    // Casting a null pointer gives null, so the one test below covers both a thing that is no path
    // object and a path object that cannot break.
    auto* object = other.GetObject().GetComponent<PathObjectScript>();
    auto* breakable = dynamic_cast<IBreakable*>(object);
    if (!breakable) return;
    // The bump, the lift and the loss of speed apply even to an invincible chisel; invincibility
    // only spares it from breaking.
    if (!CanBreak(*breakable)) {
        if (CameraScript* camera = CameraScript::Instance()) camera->ShakeCamera(1.2f, 0.4f, 20.0f, 0.05f);
        VibrationsScript::Vibrate(HapticTypes::Warning, 0.5f);
        ChiselUp(0.5f, 0.05f);
        SetSpeed(Speed - 1.0f);
        if (!InvincibilityON()) {
            if (WOFManager* wheel = WOFManager::Instance(); wheel && wheel->ShieldActivated()) {
                // The wheel's shield takes the hit: the obstacle breaks and neither the chisel nor
                // a spare is lost.
                breakable->Break(*this);
                wheel->UseShield();
                return;
            }
            // The obstacle's end is read before anything breaks: it is where a revive resumes.
            const float endPos = object->EndPos();
            engine::Log::Info("The chisel breaks on '{}' at {:.1f}", object->GetObject().Name(),
                              object->GetTransform().Position().z);
            // With a delay of 0 the break is complete on return, so the old look has shattered
            // before UseLife replaces it.
            BreakChisel(0.0f, 0.0f);
            ChiselLivesManager* lives = ChiselLivesManager::Instance();
            if (!lives || lives->LivesCount() == 0) {
                // With no spare the run is lost, and returning here leaves the obstacle unbroken.
                Objective::NotifyLose.Raise(endPos);
                return;
            }
            // Invincible from here on, so the obstacle breaks below.
            lives->UseLife();
        }
    }
    // Reached when the chisel was strong enough, was invincible, or has just used a spare.
    breakable->Break(*this);
}

void ChiselScript::SetCollidersEnabled(bool enabled) {
    if (engine::Object* body = Chisel.Get())
        if (auto* collider = body->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
    if (ChiselColliderScript* front = m_FrontTrigger.Get())
        if (engine::Collider* collider = front->FrontCollider()) collider->SetEnabled(enabled);
}

void ChiselScript::ShowChisel(float Delay) { StartRoutine(ShowAfter(Delay)); }

engine::Routine ChiselScript::ShowAfter(float Delay) {
    co_await engine::WaitSeconds{Delay};
    // The look grows back over a quarter of a second, but the colliders work from the start of it.
    if (engine::Object* skin = SkinContainer.Get()) MyLib::ScaleObject(skin->GetTransform(), Vector3(1.0f), 0.25f, 0.0f);
    SetCollidersEnabled(true);
}

void ChiselScript::HideChisel(float Delay, float SmoothTime) { StartRoutine(HideAfter(Delay, SmoothTime)); }

engine::Routine ChiselScript::HideAfter(float Delay, float SmoothTime) {
    co_await engine::WaitSeconds{Delay};
    // The container is read now: after a spare took the broken chisel's place it is the spare's.
    if (engine::Object* skin = SkinContainer.Get())
        MyLib::ScaleObject(skin->GetTransform(), Vector3(0.0f), SmoothTime, 0.0f);
    // Done even without a look to shrink; ShowAfter turns the colliders on again.
    SetCollidersEnabled(false);
    StopCutParticles();
}

void ChiselScript::BreakChisel(float Delay, float Force) {
    // An immediate break must not go through a routine, since OnFrontCollision goes on to swap in
    // a spare on the next lines.
    if (Delay <= 0.0f)
        BreakNow(Force);
    else
        StartRoutine(BreakAfter(Delay, Force));
}

engine::Routine ChiselScript::BreakAfter(float Delay, float Force) {
    co_await engine::WaitSeconds{Delay};
    BreakNow(Force);
}

void ChiselScript::BreakNow(float Force) {
    // Thrown first, while the body is still where it was cutting; ResetLocalPosition below moves
    // it.
    BreakSpiral();
    SkinController* skins = GetComponent<SkinController>();
    Skin* skin = skins ? skins->ActiveSkin() : nullptr;
    // Without a controller or an active skin, the look in the container is searched for one to
    // shatter.
    if (!skin) {
        engine::Object* container = SkinContainer.Get();
        skin = container ? container->GetComponentInChildren<Skin>(true) : nullptr;
    }
    if (skin) skin->BreakChisel(Force);
    // The one sound of the break: the skin's shatter plays none.
    if (SoundManager* sounds = SoundManager::Instance())
        sounds->PlaySound(Sounds::CHISEL_DESTRUCTION, GetTransform().Position(), 1.0f, 1.0f);
    if (skins) skins->RagdollHand();
    HideChisel(0.0f, 0.0f);
    ResetLocalPosition();
}

void ChiselScript::StartInvincibility(float _Duration) {
    // The later end wins, so a short grant never cuts a longer one: at time 10 with an end at 15,
    // 2 more seconds leave it at 15. An infinite end stays infinite.
    InvincibilityStopTime = std::max(InvincibilityStopTime, static_cast<double>(engine::Time::GameTime()) + _Duration);
}

void ChiselScript::Revive(float pos) {
    engine::Transform& root = GetTransform();
    const Vector3 position = root.Position();
    // Takes a position along the course, such as the obstacle's end sent with NotifyLose, and
    // resumes 1 unit beyond it with x and y kept.
    root.SetPosition(Vector3(position.x, position.y, pos + 1.0f));
    StopMoving = false;
    if (SkinController* skins = GetComponent<SkinController>()) {
        // The old skin was shattered by the break, so the look is set up again before play goes
        // on.
        skins->InitDefaultSkin();
        skins->RefreshSkin();
    }
}

bool ChiselScript::IsOnFloor(const Vector3& position, uint32_t layerMask) const {
    // Wood under the chisel counts as floor without a ray; otherwise the ray looks 10 units
    // straight down.
    if (CurrentSection) return true;
    engine::RaycastHit hit;
    if (!engine::PhysicsWorld::Of(GetWorld()).Raycast(position, Vector3(0.0f, -1.0f, 0.0f), hit, 10.0f, layerMask))
        return false;
    // A hoop (a course prop) is not floor.
    return !(hit.Object && hit.Object->GetComponentInParent<BasketBallHoop>(true));
}
