#pragma once
// The player's chisel. Its root travels forward along the course (+z) at Speed; its body (`Chisel`) is steered
// sideways, pressed into the wood and lifted, tilted and yawed by easing toward targets every frame. Pressed on a
// section close to its axis, it starts a shaving, grows it with every stretch it travels (points, coins, the
// score multiplier, speed, the fever charge) and throws it off when lifted or when the wood ends.
//
// Frame loop (PLAY and FINISH only), in this order: fever stop, forward motion, steering, the element and the
// section under the chisel (with their events), automatic lift, gravity, alignment on the trunk, sinking while
// pressed, digging and the shaving, then the body's smoothing and the lock timers.
//
// Pressing and lifting have lock timers: while TimerLockChiselUp runs pressing is refused, while
// TimerLockChiselDown runs lifting is refused.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "game/carving/Breaker.h"
#include "game/carving/SpeedWaveScript.h"
#include "game/core/Flow/GameState.h"

#include <memory>
#include <string_view>

namespace engine {
class Collider;
class Object;
class TrailRenderer;
class Template;
class Transform;
}  // namespace engine
class ChiselColliderScript;
class ControllerManager;
class PathElementScript;
class PathScript;
class Section;
class SpiralScrit;

class ChiselScript : public Breaker {
public:
    static constexpr std::string_view c_StandardControlKey = "Standard";
    static constexpr std::string_view c_ABMoveUpControlKey = "AB_MoveUp";
    // Speeds read from the remote configuration are kept at least this fast (a chisel that never moves, or
    // divides by its speed, hangs the run).
    static constexpr float c_MinimumSpeed = 0.1f;

    // The chisel of the running scene.
    static ChiselScript* CurrentChisel() { return s_CurrentChisel.Get(); }

    // The remote tuning the chisel runs on.
    struct Tuning {
        float Acceleration = 2.0f;
        float SpeedMin = 12.0f;
        float SpeedMax = 18.0f;
        float FeverTriggerLength = 24.0f;
        float FeverTriggerDelay = 3.0f;
    };
    // `raw` with the values that would stall the chisel corrected, each with a warning: the speeds kept at
    // least c_MinimumSpeed (the maximum at least the minimum), the fever delay at least 0.
    static Tuning ValidTuning(Tuning raw);

    // ---- Designer fields ----
    engine::Handle<engine::Object> ChiselVisual;
    std::shared_ptr<engine::Template> SpiralRef;
    // The shaving of bonus levels (the shaving with a Floater over their water); SpiralRef when unset.
    std::shared_ptr<engine::Template> BonusSpiralRef;
    // The chip emitters' object; follows the body along the groove.
    engine::Handle<engine::Object> CutParticles;
    // The body: steered, pressed and lifted under the travelling root.
    engine::Handle<engine::Object> Chisel;
    // Holds the skin and hand; scaled to show or hide the chisel.
    engine::Handle<engine::Object> SkinContainer;
    // Height of the lifted body above the digging height.
    float DefaultHeight = 0.5f;
    // Shaving length beyond which a shaving is big.
    float BigSpiralLenght = 5.0f;
    std::shared_ptr<engine::Template> FeverEffectRef;
    float FeverDuration = 4.0f;
    float FeverSpeed = 30.0f;
    std::shared_ptr<engine::Template> SpeedWaveRef;
    std::shared_ptr<engine::Template> SpeedTrailsRef;
    // Dug length per step of the score multiplier.
    float IncreaseLenghtMultiplicator = 3.0f;
    // Lateral tolerance to start a shaving.
    float ToleranceX = 0.2f;
    // First level index at which the fever can charge.
    int StartFeverLevel = 4;
    float AngleY = 0.0f;
    float SmoothTimeAngleY = 0.5f;
    float SmoothTimePosition = 0.05f;
    float m_VerticalSpeed = 1.0f;
    float m_Acceleration = 20.0f;
    float m_GravityAcceleration = 20.0f;
    float m_MaxHeight = 25.0f;
    float m_FlyIdleHeight = 2.0f;

    // (current, previous); either may be none.
    engine::Event<PathElementScript*, PathElementScript*> OnPathElementChanged;
    engine::Event<Section*, Section*> OnSectionChanged;

    // ---- State ----
    engine::Handle<SpiralScrit> CurrentSpiral;
    bool m_IsGravityApplied = false;
    // Game time until which the chisel is invincible.
    double InvincibilityStopTime = 0.0;
    // The fever time is over; the loop returns to the default gameplay at the next chance.
    bool RequestStopFever = false;
    engine::Vector3 InitPosition{0.0f};
    engine::Vector3 InitEulerAngle{0.0f};
    engine::Vector3 SmoothPosition{0.0f};
    engine::Vector3 TargetEulerAngle{0.0f};
    engine::Vector3 Velocity1{0.0f};
    float VelocityAngleX = 0.0f;
    float VelocityAngleY = 0.0f;
    float VelocityAngleZ = 0.0f;
    // Forward motion and input are off.
    bool StopMoving = false;
    engine::Handle<engine::Object> FeverEffect;
    engine::Handle<SpeedWaveScript> CurrentSpeedWave;
    engine::Handle<engine::Object> CurrentSpeedTrails;
    float Speed = 0.0f;
    float MultiplicatorSpiralLenght = 0.0f;
    float LenghtVibration = 0.0f;
    engine::Handle<Section> PreviousSection;
    engine::Handle<Section> CurrentSection;
    engine::Handle<PathElementScript> PreviousPathElement;
    engine::Handle<PathElementScript> CurrentPathElement;
    bool ChiselIsDown = false;
    float TimerLockChiselUp = 0.0f;
    float TimerLockChiselDown = 0.0f;
    float TargetPositionX = 0.0f;
    bool SpeedLocked = false;
    float SpeedBeforeLocked = 0.0f;
    // Height of the wood surface under the chisel, relative to its course element.
    float DiggingHeight = 0.0f;
    float VelocityRefTargetPosX = 0.0f;
    bool m_WrongDigMoreForgiving = false;
    bool m_StrongerSpiralFX = true;
    bool ImproveDiggingParticleABtest = true;

    // ---- Properties ----
    engine::Transform& ChiselTransform() const;
    // From the remote configuration: acceleration while digging and the speed bounds.
    static float Acceleration();
    static float SpeedMin();
    static float SpeedMax();
    bool IsFeverON() const;
    bool InvincibilityON() const;

    // ---- Motion and controls ----
    void Stop();
    void Play();
    void ResetLocalPosition();
    void StartFlying();
    void StopFlying();
    void SetAngleY(float Value, float SmoothTime);
    // The fever's speed wave round the body and trails behind it; each start does nothing while one runs, each
    // stop lets it fade for 2 s (the trails where they were left) and forgets it.
    void StartSpeedWave();
    void StopSpeedWave();
    void StartSpeedTrails();
    void StopSpeedTrails();
    void RequestMoveDown();
    void RequestMoveUp();
    void RequestFlyStart();
    void RequestFlyUp();
    void RequestFlyDown();
    void ChiselFlyStart();
    void ChiselFlyUp();
    void ChiselFlyDown();
    void ChiselDown(float LockDelay, float SmoothTime);
    void ChiselUp(float LockDelay, float SmoothTime);
    void MoveForward(float Lenght);

    // The element the body stands over (between its markers); none past the course.
    PathElementScript* GetCurrentPathElement() const;
    // The section of the current element under the body along z nearest PosXref laterally; none without an
    // element.
    Section* GetSectionToDig(float PosXref) const;

    // ---- Speed ----
    float GetSpeed() const { return Speed; }
    // Clamped to the speed bounds; ignored while the speed is locked.
    void SetSpeed(float value);
    void AddToSpeed(float value) { SetSpeed(Speed + value); }
    void DecreaseSpeed(float value) { SetSpeed(Speed - value); }
    void IncreaseSpeed();
    // After Delay seconds (at the earliest the next frame) the speed is held at Value until UnLockSpeed.
    void LockSpeed(float Value, float Delay);
    // Releases the lock, and cancels a lock still waiting for its delay.
    void UnLockSpeed();
    void ResetSpeed();

    // ---- Digging and the shaving ----
    bool IsDigging() const;
    float GetSpiralFormationSpeed() const;
    bool IsReadyToDig(const Section* section) const;
    void CheckDigging();
    void CheckSpiralAction();
    void CheckParticleStateChange();
    SpiralScrit* CreateSpiral();
    // Thickness: depth of the body below the surface; Lenght: ribbon to add.
    void FormSpiral(float Thickness, float Lenght);
    // Throws the shaving in progress off.
    void BreakSpiral();
    bool CheckIsBigSpiral();
    void OnStrongerSpiral(SpiralScrit& spiral);
    void Thicker(SpiralScrit& spiral);
    void WrongDigging();
    void StartLoadingFever();
    void StopLoadingFever();
    void StartCutParticles();
    void StopCutParticles();
    bool IsParticlesPlaying() const { return m_CutParticlesPlaying; }

    // ---- Collisions, look and life ----
    // The front trigger ran into something: a course object the chisel cannot break shakes, lifts and slows
    // it, then costs the shield, a spare chisel or the run (an invincible chisel breaks it all the same).
    void OnFrontCollision(engine::Collider& other);
    // Each takes effect after Delay seconds, at the earliest in the next frame; routines queued in one frame
    // run in the order asked (a hide then a show leaves the chisel shown).
    void ShowChisel(float Delay);
    void HideChisel(float Delay, float SmoothTime);
    // Shatters the look at Force and hides the chisel; at once when Delay <= 0.
    void BreakChisel(float Delay, float Force);
    // A section is under the chisel, or something (not a hoop) lies within 10 units below `position`.
    bool IsOnFloor(const engine::Vector3& position, uint32_t layerMask) const;
    // Invincible until now + _Duration, or longer when already so.
    void StartInvincibility(float _Duration);
    void StopInvincibility() { InvincibilityStopTime = 0.0; }
    // Puts the root back at course z = pos + 1, lets it move again and gives it a fresh look.
    void Revive(float pos);

    template <class V>
    void Visit(V& v) {
        v.Field("ChiselVisual", ChiselVisual);
        v.Field("SpiralRef", SpiralRef);
        v.Field("BonusSpiralRef", BonusSpiralRef);
        v.Field("CutParticles", CutParticles);
        v.Field("Chisel", Chisel);
        v.Field("SkinContainer", SkinContainer);
        v.Field("DefaultHeight", DefaultHeight);
        v.Field("BigSpiralLenght", BigSpiralLenght);
        v.Field("FeverEffectRef", FeverEffectRef);
        v.Field("FeverDuration", FeverDuration);
        v.Field("FeverSpeed", FeverSpeed);
        v.Field("SpeedWaveRef", SpeedWaveRef);
        v.Field("SpeedTrailsRef", SpeedTrailsRef);
        v.Field("IncreaseLenghtMultiplicator", IncreaseLenghtMultiplicator);
        v.Field("ToleranceX", ToleranceX);
        v.Field("StartFeverLevel", StartFeverLevel);
        v.Field("AngleY", AngleY);
        v.Field("SmoothTimeAngleY", SmoothTimeAngleY);
        v.Field("SmoothTimePosition", SmoothTimePosition);
        v.Field("m_VerticalSpeed", m_VerticalSpeed);
        v.Field("m_Acceleration", m_Acceleration);
        v.Field("m_GravityAcceleration", m_GravityAcceleration);
        v.Field("m_MaxHeight", m_MaxHeight);
        v.Field("m_FlyIdleHeight", m_FlyIdleHeight);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GameStateChanged(GameState state);
    void WarmShavings();
    void ChangeChiselHeight(Section* Current, Section* Previous);
    void RegisterControllers();
    void AutoChiselUp();
    void ApplyGravity();
    void AlignPositionOnTrunk();
    void SinkWhilePressed(float dt);
    void SmoothBody(float dt);
    void UpdateTimers(float dt);
    // The developer keys (debug builds only), every frame before the run's steps.
    void CheckDebugInput();
    PathScript* CurrentPath() const;
    engine::Routine LockSpeedAfter(float Value, float Delay);
    engine::Routine FeverStart(float Delay);
    engine::Routine FeverStop(float Duration);
    // Charge effects are kept and switched off instead of destroyed, so a charge starts without creating one.
    engine::Object* TakeFeverEffect();
    engine::Object* MakeFeverEffect();
    void RetireFeverEffectAfter(engine::Object& effect, float seconds);
    engine::Routine RetireFeverEffect(engine::Handle<engine::Object> effect, uint32_t use, float seconds);
    engine::Routine ShowAfter(float Delay);
    engine::Routine HideAfter(float Delay, float SmoothTime);
    engine::Routine BreakAfter(float Delay, float Force);
    void BreakNow(float Force);
    void SetCollidersEnabled(bool enabled);

    static inline engine::Handle<ChiselScript> s_CurrentChisel;

    ControllerManager* m_ControllerManager = nullptr;
    engine::Handle<ChiselColliderScript> m_FrontTrigger;
    engine::RoutineHandle m_PendingSpeedLock;
    // The pending switch into the fever; cancelled by StopLoadingFever.
    engine::RoutineHandle FeverStartHandle;
    // The end of a running fever; never cancelled by the charge being stopped.
    engine::RoutineHandle m_FeverStopHandle;
    struct FeverEffectSlot {
        engine::Handle<engine::Object> Effect;
        uint32_t Use = 0;  // which charge it serves: a later charge's effect is not switched off by an earlier one
        bool Idle = false;
    };
    static constexpr int c_FeverEffectsKept = 2;
    // Shavings of the level's template made as it starts, for the pool.
    static constexpr int c_WarmedShavings = 10;
    std::vector<FeverEffectSlot> m_FeverEffects;
    struct SpeedTrailsSlot {
        engine::Handle<engine::Object> Trails;
        float RetireAt = -1.0f;  // game time at which a set left fading in the world goes back to rest
        bool Idle = false;
    };
    static constexpr int c_SpeedTrailsKept = 2;
    std::vector<SpeedTrailsSlot> m_SpeedTrails;
    std::vector<engine::TrailRenderer*> m_TrailRenderers;
    SpeedWaves m_SpeedWaves;
    engine::Vector3 m_SpeedTrailsPosition{0.0f};
    engine::Quaternion m_SpeedTrailsRotation{1.0f, 0.0f, 0.0f, 0.0f};
    void RetireFadedSpeedTrails();
    bool m_SectionChangedThisFrame = false;
    bool m_CutParticlesPlaying = false;
};
