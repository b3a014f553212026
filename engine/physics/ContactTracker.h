#pragma once
// Internal to engine/physics. The touching pairs of one step, keyed by collider ids and diffed against the
// previous step's into enter / stay / exit callbacks. Buffers are kept between steps, so a steady scene
// allocates nothing here.
//
// A pair touches while Bullet keeps a contact point for it: closer than its contact threshold (2 cm), or about
// to meet within the step (the solver acts on both). Counting from the first such point means an enter comes
// in the step whose solver resolves the impact, so the velocities recorded before that step are the impact's.

#include "engine/core/Handle.h"
#include "engine/physics/Collision.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class btDispatcher;

namespace engine {

class Collider;
class Component;
class Object;

class ContactTracker {
public:
    // Room for a busy scene up front, so pairs that start touching mid-game do not allocate.
    static constexpr size_t c_ReservedPairs = 256;
    ContactTracker() {
        m_Previous.reserve(c_ReservedPairs);
        m_Current.reserve(c_ReservedPairs);
        m_PreviousOrder.reserve(c_ReservedPairs);
        m_CurrentOrder.reserve(c_ReservedPairs);
        m_Events.reserve(c_ReservedPairs * 2);
    }

    // One step's collection: Begin (the previous step's pairs become the baseline), the touching pairs from
    // Bullet's contact manifolds, any pairs a fast body swept through within the step, then Finish.
    void Begin();
    void Collect(btDispatcher& dispatcher);
    void AddSwept(Collider& mover, Collider& trigger, const Vector3& point, const Vector3& normalTowardMover);
    void Finish();
    // Delivers the callbacks. Safe against anything the callbacks do to colliders, bodies and objects.
    void Dispatch();
    size_t TouchingPairs() const { return m_CurrentOrder.size(); }

private:
    enum class Phase { Enter, Stay, Exit };
    static constexpr size_t c_MaxPoints = 4;

    struct Pair {
        uint64_t Key = 0;  // lower collider id << 32 | higher
        Handle<Collider> A, B;  // A has the lower id
        uint32_t EpochA = 0, EpochB = 0;
        Vector3 VelocityA{0.0f}, VelocityB{0.0f};
        std::array<ContactPoint, c_MaxPoints> Points;  // normals from B toward A
        uint8_t PointCount = 0;
        bool Trigger = false;
        bool Awake = false;
    };
    struct Event {
        const Pair* Source;
        Phase Kind;
    };
    // The pairs stay where they were collected; only these small entries are sorted by key.
    struct Entry {
        uint64_t Key;
        uint32_t Index;
    };

    void AddPoint(Collider& a, Collider& b, const Vector3& point, const Vector3& normalTowardA, float separation,
                  bool awake);
    static bool StillCurrent(const Pair& pair, Collider*& a, Collider*& b);
    static void Deliver(const Pair& pair, Phase phase, bool toA);
    static bool DeliverTo(Object& receiver, const Pair& pair, Phase phase, bool toA, const Collision* collision,
                          bool& called);

    std::vector<Pair> m_Previous;
    std::vector<Pair> m_Current;
    std::vector<Entry> m_PreviousOrder;
    std::vector<Entry> m_CurrentOrder;  // sorted by key, one entry per pair
    std::vector<Event> m_Events;
};

}  // namespace engine
