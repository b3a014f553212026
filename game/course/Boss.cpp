/*
 * Runs the boss fight as a state machine. Requests go through ChangeState, which checks them
 * against Allowed, stores the new state and calls that state's handler. A taunting boss waits for
 * Break; a hit starts a timer that leads to the attack, and the attack throws elements that
 * OnPathElementChanged counts off as the chisel leaves them, until the boss taunts again. Movement
 * is held in the single m_Sequence, so a handler kills the old flight before starting its own.
 * StartBoss has to come first, as it subscribes to the chisel and schedules the opening taunt.
 */
#include "game/course/Boss.h"

#include "engine/animation/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderDevice.h"
#include "engine/tween/Tweens.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Levels/Level.h"
#include "game/core/Levels/LevelMode.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/course/PathElementScript.h"
#include "game/course/PathScript.h"
#include "game/screens/ViewProgressBar.h"

#include <algorithm>

namespace {

using engine::Vector3;

constexpr Vector3 c_Up{0.0f, 1.0f, 0.0f};
// Where the coin bursts of a hit and of the death show, above the boss.
constexpr float c_BurstHeight = 2.0f;
// Seconds spent in HIT before AttackAfterHit asks for ATTACK; the boss hangs still meanwhile,
// because Hit kills its flight.
constexpr float c_HitToAttack = 1.0f;

// A missing manager, level or mode all count as "not a boss level", since dynamic_cast of a null
// pointer gives null.
bool InBossLevel() {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    const Level* level = levels ? levels->CurrentLevel.get() : nullptr;
    return level && dynamic_cast<const LmBoss*>(level->Mode.get()) != nullptr;
}

}  // namespace

std::string_view BossStateName(BossState state) {
    switch (state) {
        case BossState::NOT_ASSIGNED: return "NOT_ASSIGNED";
        case BossState::TAUNT: return "TAUNT";
        case BossState::ATTACK: return "ATTACK";
        case BossState::HIT: return "HIT";
        case BossState::DIE: return "DIE";
    }
    return "?";
}

// ---- BossMovePattern ----------------------------------------------------------------------------------------

engine::Sequence BossMovePattern::SafeOnLeftSide() const {
    // The second leg ends at (-4, 6, 5), the same point where Attack's lead-in ends, so the passes
    // join without a jump.
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::Tween::MoveLocal(*m_Transform, {-4.0f, 6.0f, 3.0f}, 1.0f))
        .Append(engine::Tween::MoveLocal(*m_Transform, {-4.0f, 6.0f, 5.0f}, 1.0f))
        .SetLoops(-1);
    return sequence;
}

engine::Sequence BossMovePattern::GenerateRandomPattern(const Vector3& _LoopPos, int _NbPosition) const {
    engine::Sequence sequence = engine::Sequence::Create();
    for (int i = 0; i < _NbPosition; ++i) {
        const Vector3 point = GetRandomPosition(_LoopPos.z, i % 2 == 1);
        sequence.Append(engine::Tween::MoveLocal(*m_Transform, point, engine::Random::Range(1.0f, 2.0f))
                            .SetEase(engine::Ease::InOutExpo));
    }
    // The points and durations are drawn once, while the sequence is built, so the loop repeats
    // one flight. Ending on _LoopPos, where Taunt's lead-in also ends, closes it.
    sequence.Append(engine::Tween::MoveLocal(*m_Transform, _LoopPos, 1.0f)).SetLoops(-1);
    return sequence;
}

Vector3 BossMovePattern::GetRandomPosition(float _DistanceFromPlayer, bool _IsLeftSide) {
    const float x = _IsLeftSide ? engine::Random::Range(-3.5f, -2.5f) : engine::Random::Range(2.5f, 3.5f);
    const float y = engine::Random::Range(3.0f, 5.0f);
    return {x, y, _DistanceFromPlayer};
}

// ---- Boss ---------------------------------------------------------------------------------------------------

void Boss::Awake() {
    m_Animator = GetComponentInChildren<engine::Animator>(true);
    if (!m_Animator) engine::Log::Warning("Boss '{}' has no animator: its states play no animation", GetObject().Name());
    // Corrected before SetHealth below, so that a fight does not open with a boss already at 0,
    // which could never taunt.
    if (InitHealth <= 0) {
        engine::Log::Warning("Boss '{}': InitHealth {} is not above 0; it reads 1", GetObject().Name(), InitHealth);
        InitHealth = 1;
    }
    m_Resistance = c_Resistance;
    SetHealth(InitHealth);
}

// The flight's callbacks and the chisel's event both hold this pointer, so both are dropped before
// the boss goes.
void Boss::OnDestroy() {
    Kill();
    Unsubscribe();
}

int Boss::MaxHealth() const { return std::max(1, InitHealth); }

// The value is stored as given; just the bar's fraction is clamped. With 2 of 3 health the bar
// shows about 0.67.
void Boss::SetHealth(int value) {
    m_Health = value;
    // Only a boss level's bar shows health; elsewhere it shows the dug length.
    if (!InBossLevel()) return;
    if (ViewProgressBar* bar = ViewProgressBar::Instance()) {
        const float fraction = static_cast<float>(m_Health) / static_cast<float>(MaxHealth());
        bar->DisplayProgress(std::clamp(fraction, 0.0f, 1.0f));
    }
}

void Boss::RegenHealth() { SetHealth(MaxHealth()); }

// Can be called again mid-fight. The old timer is stopped so that one start is pending at most,
// and when it fires a taunting boss simply flies on, an attacking one breaks off to taunt, and one
// in HIT refuses and goes on to its attack.
void Boss::StartBoss(float Delay) {
    StopRoutine(m_PendingStart);
    m_PendingStart = {};
    m_ObstaclesToSpawnCount = -1;
    if (InBossLevel()) {
        GetObject().SetActive(true);
        PrepareMeshes();
        Subscribe();
        m_PendingStart = StartRoutine(StartAfter(Delay));
    } else {
        PutAway();
    }
}

engine::Routine Boss::StartAfter(float delay) {
    co_await engine::WaitSeconds{delay};
    // Cleared before the state changes, so the handle does not keep naming a routine that is
    // finishing.
    m_PendingStart = {};
    ChangeState(BossState::TAUNT);
}

// Stops the attack timer but not m_PendingStart, which StartBoss has already stopped. Health is
// kept as it is; RegenHealth is what refills it.
void Boss::PutAway() {
    // Whatever fight was going on ends here: the next boss level starts it afresh.
    Kill();
    StopRoutine(m_PendingAttack);
    m_PendingAttack = {};
    Unsubscribe();
    // Assigned directly because ChangeState rejects NOT_ASSIGNED. From here Allowed accepts TAUNT,
    // which the next start asks for.
    m_BossState = BossState::NOT_ASSIGNED;
    GetTransform().SetLocalPosition(c_Up * c_HiddenHeight);
    if (engine::Collider* collider = m_Collider.Get()) collider->SetEnabled(false);
    GetObject().SetActive(false);
}

void Boss::PrepareMeshes() {
    // The boss waits switched off, so its parts build their meshes when it first comes on: uploaded now, its
    // first taunt draws without making device records mid-fight.
    if (m_MeshesPrepared) return;
    engine::RenderDevice* device = engine::RenderDevice::Active();
    if (!device) return;
    // Set only once a device is there, so a call without one leaves the work to the next
    // StartBoss.
    m_MeshesPrepared = true;
    std::vector<engine::MeshFilter*> filters;
    GetObject().GetComponentsInChildren(filters, true);
    for (const engine::MeshFilter* filter : filters)
        if (filter->SharedMesh) device->PrepareMesh(*filter->SharedMesh);
}

void Boss::Subscribe() {
    ChiselScript* chisel = ChiselScript::CurrentChisel();
    if (!chisel) chisel = GetComponentInParent<ChiselScript>(true);
    // Adding the handler twice to one chisel would report each change twice and throw two elements
    // at a time. A different chisel falls through, and the old one is dropped first.
    if (chisel == m_Listened.Get() && chisel) return;
    Unsubscribe();
    if (!chisel) return;
    chisel->OnPathElementChanged.Add<&Boss::OnPathElementChanged>(this);
    m_Listened = chisel;
}

void Boss::Unsubscribe() {
    if (ChiselScript* chisel = m_Listened.Get()) chisel->OnPathElementChanged.Remove<&Boss::OnPathElementChanged>(this);
    m_Listened.Reset();
}

void Boss::ChangeState(BossState state) {
    if (state == m_BossState) return;
    if (state == BossState::NOT_ASSIGNED) {
        engine::Log::Error("Boss state not assigned");
        return;
    }
    if (!Allowed(m_BossState, state)) return;
    // A boss destroyed on this course stays destroyed: taunting at 0 health would let it die and pay again.
    if (state == BossState::TAUNT && m_Health <= 0) return;
    engine::Log::Info("Boss {} -> {} (health {})", BossStateName(m_BossState), BossStateName(state), m_Health);
    // Stored before the handler runs, because a handler may ask for another state itself: Attack
    // with nothing to throw requests TAUNT, which Allowed grants only from ATTACK.
    m_BossState = state;
    switch (state) {
        // The loop's distance grows as the boss weakens: 5 at 3 health, 13 at 2, and 17 at 1.
        // Health above 3 also gets 17.
        case BossState::TAUNT: Taunt(m_Health == 3 ? 5.0f : m_Health == 2 ? 13.0f : 17.0f); break;
        case BossState::ATTACK: Attack(); break;
        case BossState::HIT: Hit(); break;
        case BossState::DIE: Death(); break;
        case BossState::NOT_ASSIGNED: break;
    }
}

// The cycle is TAUNT, HIT, ATTACK and back to TAUNT, with DIE branching off TAUNT. Leaving DIE
// also needs health above 0, which ChangeState checks separately.
bool Boss::Allowed(BossState from, BossState to) {
    switch (to) {
        case BossState::TAUNT:
            return from == BossState::NOT_ASSIGNED || from == BossState::ATTACK || from == BossState::DIE;
        case BossState::ATTACK: return from == BossState::HIT;
        case BossState::HIT:
        case BossState::DIE: return from == BossState::TAUNT;
        case BossState::NOT_ASSIGNED: return false;
    }
    return false;
}

// Called before a new flight is built; otherwise two sequences would move the same transform at
// once.
void Boss::Kill() {
    if (m_Sequence.IsActive()) m_Sequence.Kill();
    m_Sequence = {};
}

void Boss::Play(std::string_view state) {
    if (engine::Animator* animator = m_Animator.Get()) animator->Play(state);
}

void Boss::Taunt(float distance) {
    Kill();
    // No attack runs while it taunts: a throw left over from an attack cut short must not follow.
    m_ObstaclesToSpawnCount = -1;
    if (engine::Collider* collider = m_Collider.Get()) collider->SetEnabled(true);
    Play("Idle");
    const Vector3 loop{-3.0f, 3.0f, distance};
    engine::Transform& transform = GetTransform();
    m_Sequence = engine::Sequence::Create();
    m_Sequence.Append(engine::Tween::MoveLocal(transform, loop, 1.0f))
        .Join(engine::Tween::RotateLocal(transform, Vector3(0.0f), 1.0f))
        .AppendCallback([this, distance] {
            // 2 points at full health, 3 and 4 as it weakens; a boss of more health than 3 still flies 2.
            const int points = std::max(2, 5 - m_Health);
            // The lead-in hands over by replacing m_Sequence, so a later Kill stops the endless
            // pattern and not the lead-in that is already over.
            m_Sequence = BossMovePattern(GetTransform()).GenerateRandomPattern({-3.0f, 3.0f, distance}, points);
        })
        .SetTarget(this);
}

void Boss::Attack() {
    Kill();
    Play("Attack");
    engine::Transform& transform = GetTransform();
    m_Sequence = engine::Sequence::Create();
    m_Sequence.Append(engine::Tween::MoveLocal(transform, {-4.0f, 6.0f, 5.0f}, 1.0f))
        .Join(engine::Tween::RotateLocal(transform, Vector3(0.0f, -90.0f, 0.0f), 1.0f))
        .AppendCallback([this] { m_Sequence = BossMovePattern(GetTransform()).SafeOnLeftSide(); })
        .SetTarget(this);
    // Counts the throws still to come: the one below makes it 2, leaving the first and second
    // thrown elements makes it 1 and then 0, and leaving the third ends the attack.
    m_ObstaclesToSpawnCount = c_ThrowsPerAttack;
    // Must stay the last step. With an empty list it switches straight to TAUNT, and anything
    // after it would overwrite the taunt's flight and its count of -1.
    ThrowObstacle();
}

void Boss::Hit() {
    Play("Hit");
    obstacles::PayCoins(c_HitCoins, GetTransform().Position() + c_Up * c_BurstHeight);
    Kill();
    StopRoutine(m_PendingAttack);
    m_PendingAttack = StartRoutine(AttackAfterHit());
}

engine::Routine Boss::AttackAfterHit() {
    co_await engine::WaitSeconds{c_HitToAttack};
    m_PendingAttack = {};
    ChangeState(BossState::ATTACK);
}

// The collider stays on until the two-second move ends, but further breaks do nothing: health is
// spent and the state is already DIE.
void Boss::Death() {
    Play("Die");
    Kill();
    m_Sequence = engine::Sequence::Create();
    m_Sequence.Append(engine::Tween::MoveLocal(GetTransform(), {0.0f, 6.0f, 7.0f}, 2.0f))
        .AppendCallback([this] {
            if (engine::Collider* collider = m_Collider.Get()) collider->SetEnabled(false);
            obstacles::PayCoins(c_DeathCoins, GetTransform().Position() + c_Up * c_BurstHeight);
        })
        .SetTarget(this);
}

// A taunting boss at 3 health drops to 2 and goes to HIT; at 1 it drops to 0 and dies. A break
// during ATTACK costs nothing, and the HIT it requests is refused by Allowed.
void Boss::Break(Breaker&) {
    if (m_BossState == BossState::TAUNT) SetHealth(m_Health - 1);
    if (m_Health > 0) {
        ChangeState(BossState::HIT);
        return;
    }
    if (m_BossState == BossState::DIE) return;
    // Only a taunting boss can die; one already at 0 (which never taunts) raises nothing.
    if (m_BossState != BossState::TAUNT) return;
    engine::Log::Info("The boss is destroyed");
    // Raised while the state is still TAUNT with health at 0, so listeners that read State() do
    // not see DIE yet.
    OnBossDestroyed.Raise();
    ChangeState(BossState::DIE);
}

void Boss::ThrowObstacle() {
    const LevelManagerScript* levels = LevelManagerScript::Instance();
    PathScript* path = levels ? levels->CurrentPath.Get() : nullptr;
    if (!path) return;
    const int count = static_cast<int>(BossPathElements.size());
    if (count == 0) {
        // Nothing to throw: the attack is over before it began.
        if (!m_WarnedNoElements) engine::Log::Error("Boss '{}' has no BossPathElements to throw", GetObject().Name());
        m_WarnedNoElements = true;
        m_ObstaclesToSpawnCount = -1;
        ChangeState(BossState::TAUNT);
        return;
    }
    int index = 0;
    // Any index will do when there is no previous throw, just one element, or a previous index
    // that no longer fits the list.
    if (m_LastIDCalled < 0 || count < 2 || m_LastIDCalled >= count) {
        index = engine::Random::Range(0, count);
    } else {
        // Draws from one value fewer and skips over the last index, so no element comes twice
        // running. With 4 elements and last index 1, the draws 0, 1, 2 become 0, 2, 3, equally
        // likely.
        index = engine::Random::Range(0, count - 1);
        if (index >= m_LastIDCalled) ++index;
    }
    m_LastIDCalled = index;
    PathElementScript* thrown = path->InsertPathElement(path->GetCurrentPathElementID() + 2, BossPathElements[index],
                                                        ComingFrom::TOP, 0.25f, 0.25f, 0.0f, 0.0f);
    if (thrown && !thrown->Contains(PathElementType::BOSS_PATH))
        engine::Log::Error("Boss '{}': the thrown element '{}' is not of kind BOSS_PATH; leaving it ends no throw",
                           GetObject().Name(), thrown->GetObject().Name());
    --m_ObstaclesToSpawnCount;
}

void Boss::OnPathElementChanged(PathElementScript* Current, PathElementScript* Previous) {
    if (m_ObstaclesToSpawnCount < 0 || !Current || !Previous) return;
    // The chisel reports ordinary elements too; leaving one of those must not trigger a throw.
    if (!Previous->Contains(PathElementType::BOSS_PATH)) return;
    if (m_ObstaclesToSpawnCount > 0) {
        ThrowObstacle();
        return;
    }
    ChangeState(BossState::TAUNT);
    // Taunt resets the count as well, but this also covers a TAUNT request that ChangeState
    // refused.
    m_ObstaclesToSpawnCount = -1;
}
