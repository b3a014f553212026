#pragma once
// The boss of a boss level: a child of the chisel's template, so it travels with the chisel and every position
// here is local to the chisel (z ahead, y up, x lateral). It taunts by flying a loop within reach of the thrown
// shavings; a big shaving that breaks it while it taunts costs it one health point and 5 coins, and it attacks:
// it throws three of its BossPathElements onto the course ahead, one at once and one each time the chisel leaves
// a thrown element, and taunts again once the chisel has left the third. At 0 health it dies, raises
// OnBossDestroyed (which appends the finish line) and pays 30 coins when its death move ends. The game screen's
// bar shows its health.
//
// A dead boss stays dead until RegenHealth (a new course): a revive's StartBoss does not bring it back to taunt at
// 0 health, so it is destroyed, and pays, once per course. Outside boss levels it is switched off, 20 units up,
// and deaf to the chisel.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "engine/tween/Sequence.h"
#include "game/carving/IBreakable.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Collider;
class Template;
class Transform;
}  // namespace engine
class ChiselScript;
class PathElementScript;

enum class BossState { NOT_ASSIGNED = 0, TAUNT = 1, ATTACK = 2, HIT = 3, DIE = 4 };

std::string_view BossStateName(BossState state);

// The boss's flight patterns, built around its transform: endless sequences of local moves.
class BossMovePattern {
public:
    explicit BossMovePattern(engine::Transform& transform) : m_Transform(&transform) {}

    // Up and down on the left while it throws: to (-4, 6, 3) and back to (-4, 6, 5), 1 s each.
    engine::Sequence SafeOnLeftSide() const;
    // `_NbPosition` moves to random points at the loop point's distance, right and left in turn (in-out
    // exponential, 1 to 2 s each), then back to the loop point in 1 s.
    engine::Sequence GenerateRandomPattern(const engine::Vector3& _LoopPos, int _NbPosition) const;
    // x in [2.5, 3.5] on the right or [-3.5, -2.5] on the left, y in [3, 5], z the distance.
    static engine::Vector3 GetRandomPosition(float _DistanceFromPlayer, bool _IsLeftSide);

private:
    engine::Transform* m_Transform;
};

class Boss : public engine::Component, public IBreakable {
public:
    static constexpr int c_Resistance = 2;
    static constexpr int c_HitCoins = 5;
    static constexpr int c_DeathCoins = 30;
    static constexpr int c_ThrowsPerAttack = 3;
    // How far up a boss outside a boss level is put away.
    static constexpr float c_HiddenHeight = 20.0f;

    // Raised once when the boss dies.
    static inline engine::Event<> OnBossDestroyed;

    // ---- Designer values ----
    // The course elements thrown in an attack; each should carry the kind BOSS_PATH.
    std::vector<std::shared_ptr<engine::Template>> BossPathElements;
    engine::Handle<engine::Collider> m_Collider;
    // Read as 1 when not above 0.
    int InitHealth = 3;

    // Called by the game screen each time it shows in PLAY: in a boss level the boss is switched on, listens to
    // the chisel (once) and taunts `Delay` seconds later; elsewhere it is put away.
    void StartBoss(float Delay);
    // Full health again: a new course.
    void RegenHealth();

    int Health() const { return m_Health; }
    // Also shows Health / InitHealth on the game screen's bar (in a boss level), never below 0.
    void SetHealth(int value);
    BossState State() const { return m_BossState; }
    // A request for a state: taken only along the fight's transitions; NOT_ASSIGNED is an error.
    void ChangeState(BossState state);
    int ObstaclesToSpawnCount() const { return m_ObstaclesToSpawnCount; }
    int LastIDCalled() const { return m_LastIDCalled; }
    // The health InitHealth stands for (at least 1).
    int MaxHealth() const;
    // The fight's transitions: TAUNT from NOT_ASSIGNED, ATTACK or DIE; ATTACK from HIT; HIT and DIE from TAUNT.
    static bool Allowed(BossState from, BossState to);

    // IBreakable: a break counts only while the boss taunts.
    int Resistance() const override { return m_Resistance; }
    void SetResistance(int value) override { m_Resistance = value; }
    void Break(Breaker& _Breaker) override;
    bool IsForceBreaker(const Breaker&) const override { return false; }

    // The chisel left `Previous` for `Current`.
    void OnPathElementChanged(PathElementScript* Current, PathElementScript* Previous);

    template <class V>
    void Visit(V& v) {
        v.Field("BossPathElements", BossPathElements);
        v.Field("m_Collider", m_Collider);
        v.Field("InitHealth", InitHealth);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Taunt(float distance);
    void Attack();
    void Hit();
    void Death();
    void Kill();
    void ThrowObstacle();
    void Play(std::string_view state);
    void Subscribe();
    void Unsubscribe();
    void PutAway();
    void PrepareMeshes();
    engine::Routine StartAfter(float delay);
    engine::Routine AttackAfterHit();

    engine::Handle<engine::Animator> m_Animator;
    engine::Sequence m_Sequence;
    int m_Health = 3;
    BossState m_BossState = BossState::NOT_ASSIGNED;
    int m_ObstaclesToSpawnCount = -1;
    engine::RoutineHandle m_PendingStart;
    engine::RoutineHandle m_PendingAttack;
    int m_LastIDCalled = -1;
    int m_Resistance = c_Resistance;
    engine::Handle<ChiselScript> m_Listened;
    bool m_WarnedNoElements = false;
    bool m_MeshesPrepared = false;
};
