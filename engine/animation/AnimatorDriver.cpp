/*
 * Keeps a registry of animators for each world and ticks them from a hook in the Animate phase.
 * Add appends the animator and stores its position in the animator itself, so Remove can go
 * straight to the entry without a search. While a walk is under way, leaving just nulls the entry,
 * and Run closes the gaps afterwards. There is no locking, so calls must not overlap across
 * threads.
 */
#include "engine/animation/AnimatorDriver.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Has to equal the initial value of Animator::m_DriverSlot, or Add would take a new animator for a
// registered one.
constexpr size_t c_NoSlot = ~size_t{0};

struct Registry {
    World* Owner = nullptr;
    std::vector<Animator*> Animators;  // null where one left
    size_t Holes = 0;
    bool Running = false;
};

// The world's hook holds the only strong reference to its registry, so an entry here expires with its world,
// even when a later world reuses the address.
std::vector<std::weak_ptr<Registry>> s_Registries;

std::shared_ptr<Registry> Find(const World& world) {
    for (const auto& weak : s_Registries)
        if (auto registry = weak.lock(); registry && registry->Owner == &world) return registry;
    return nullptr;
}

}  // namespace

// Animator names this class as a friend in namespace engine, so it has to stay outside the unnamed
// namespace.
class AnimatorDriverAccess {
public:
    static size_t& Slot(Animator& a) { return a.m_DriverSlot; }
    static void Tick(Animator& a) { a.Advance(a.FrameTime()); }
};

namespace {

// Closes gaps in place, keeps the order and rewrites the stored slots: [A, null, B] becomes [A,
// B], and B's slot goes from 2 to 1.
void Compact(Registry& r) {
    size_t kept = 0;
    for (Animator* a : r.Animators) {
        if (!a) continue;
        AnimatorDriverAccess::Slot(*a) = kept;
        r.Animators[kept++] = a;
    }
    r.Animators.resize(kept);
    r.Holes = 0;
}

void Run(Registry& r) {
    r.Running = true;
    // Animators enabled during the walk are appended past `count` and start next frame.
    const size_t count = r.Animators.size();
    // Walks by index because an Add during a tick may reallocate the vector, and reads each entry
    // afresh because a tick may have nulled it.
    for (size_t i = 0; i < count; ++i)
        if (Animator* a = r.Animators[i]) AnimatorDriverAccess::Tick(*a);
    r.Running = false;
    if (r.Holes > 0) Compact(r);
}

}  // namespace

void AnimatorDriver::Add(Animator& animator) {
    World& world = animator.GetWorld();
    std::shared_ptr<Registry> registry = Find(world);
    if (!registry) {
        // Expired entries are swept here, when a world registers its first animator, so the list
        // does not grow with each world that comes and goes.
        std::erase_if(s_Registries, [](const std::weak_ptr<Registry>& w) { return w.expired(); });
        registry = std::make_shared<Registry>();
        registry->Owner = &world;
        registry->Animators.reserve(64);
        s_Registries.push_back(registry);
        world.AddHook(FramePhase::Animate, [registry] { Run(*registry); });
    }
    size_t& slot = AnimatorDriverAccess::Slot(animator);
    if (slot != c_NoSlot) return;
    slot = registry->Animators.size();
    registry->Animators.push_back(&animator);
}

void AnimatorDriver::Remove(Animator& animator) {
    size_t& slot = AnimatorDriverAccess::Slot(animator);
    if (slot == c_NoSlot) return;
    std::shared_ptr<Registry> registry = Find(animator.GetWorld());
    if (registry && slot < registry->Animators.size() && registry->Animators[slot] == &animator) {
        registry->Animators[slot] = nullptr;
        ++registry->Holes;
        // Compacting during a walk would skip an animator: if entry 1 left during its own tick,
        // entry 2 would move to 1 while the loop went on to 2.
        if (!registry->Running) Compact(*registry);
    }
    slot = c_NoSlot;
}

size_t AnimatorDriver::Count(const Animator& animator) {
    std::shared_ptr<Registry> registry = Find(animator.GetWorld());
    if (!registry) return 0;
    return static_cast<size_t>(std::count_if(registry->Animators.begin(), registry->Animators.end(),
                                             [](Animator* a) { return a != nullptr; }));
}

}  // namespace engine
