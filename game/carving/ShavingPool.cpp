/*
 * Recycles shavings through one list of free ones per template. Take resets a free shaving or
 * falls back to Make; Give lets the shaving's parts react and then has Keep shelve it; Warm fills
 * a list ahead of play with the same Make and Keep. The template stored on a shaving by Make is
 * what leads Give back to the right list. A list may hold handles whose shaving has since been
 * destroyed, so its readers check them.
 */
#include "game/carving/ShavingPool.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/carving/ReusablePart.h"
#include "game/carving/SpiralScrit.h"

#include <algorithm>

namespace {

// Room for the free shavings of a template, so that giving one back never grows the list.
constexpr size_t c_ReservedFree = 32;
// Parts of a shaving that play changes (the shaving, its ribbon, its floater), with room to spare.
constexpr size_t c_ReservedParts = 8;

engine::Handle<ShavingPool> s_Pool;

}  // namespace

// Only the latest pool is remembered, and Find accepts it only for its own world, so a new world
// gets a new pool.
ShavingPool& ShavingPool::Of(engine::World& world) {
    if (ShavingPool* kept = Find(world)) return *kept;
    ShavingPool& pool = world.CreateObject("ShavingPool").AddComponent<ShavingPool>();
    pool.m_Parts.reserve(c_ReservedParts);
    s_Pool = &pool;
    return pool;
}

ShavingPool* ShavingPool::Find(const engine::World& world) {
    ShavingPool* kept = s_Pool.Get();
    return kept && &kept->GetWorld() == &world ? kept : nullptr;
}

void ShavingPool::OnDestroy() {
    // The free shavings go with the pool's object; the ones in play are destroyed at their end.
    m_Kinds.clear();
}

ShavingPool::Kind* ShavingPool::Find(const engine::Template* shaving) {
    for (const std::unique_ptr<Kind>& kind : m_Kinds)
        if (kind->Shaving.get() == shaving) return kind.get();
    return nullptr;
}

// Kinds are held by pointer so that a returned reference stays valid when the list grows. The
// shared template reference keeps the address used as the key from being reused.
ShavingPool::Kind& ShavingPool::FindOrAdd(const TemplateRef& shaving) {
    if (Kind* kind = Find(shaving.get())) return *kind;
    Kind& kind = *m_Kinds.emplace_back(std::make_unique<Kind>(Kind{shaving, {}}));
    kind.Free.reserve(c_ReservedFree);
    return kind;
}

// The returned list is shared scratch storage, valid until the next call; a part's hook must not
// make, take or give a shaving while it is being walked.
std::vector<ReusablePart*>& ShavingPool::PartsOf(SpiralScrit& shaving) {
    m_Parts.clear();
    shaving.GetObject().GetComponents(m_Parts);
    return m_Parts;
}

SpiralScrit* ShavingPool::Make(const TemplateRef& shaving, engine::Transform& parent) {
    engine::Object* made = engine::Instantiate(shaving, &parent);
    if (!made) return nullptr;
    auto* spiral = made->GetComponent<SpiralScrit>();
    if (!spiral) {
        engine::Log::Error("The shaving template '{}' has no SpiralScrit", shaving->Source());
        GetWorld().Destroy(made);
        return nullptr;
    }
    spiral->SourceTemplate = shaving;
    for (ReusablePart* part : PartsOf(*spiral)) part->ReserveForReuse();
    ++ShavingsMade;
    return spiral;
}

SpiralScrit* ShavingPool::Take(const TemplateRef& shaving, engine::Transform& parent) {
    if (!shaving) return nullptr;
    if (Kind* kind = Find(shaving.get())) {
        while (!kind->Free.empty()) {
            SpiralScrit* reused = kind->Free.back().Get();
            kind->Free.pop_back();
            if (!reused) continue;
            engine::Transform& transform = reused->GetTransform();
            transform.SetParent(&parent, false);
            shaving->ApplyRootPose(transform);
            std::vector<ReusablePart*>& parts = PartsOf(*reused);
            for (ReusablePart* part : parts) part->ResetForReuse();
            // A second pass, so that a part can rely on the others having been reset already. The
            // shaving is activated only after both.
            for (ReusablePart* part : parts) part->AfterResetForReuse();
            reused->GetObject().SetActive(true);
            return reused;
        }
    }
    engine::Log::Debug("No free shaving '{}' is left: a new one is made", shaving->Source());
    return Make(shaving, parent);
}

void ShavingPool::Keep(Kind& kind, SpiralScrit& shaving) {
    engine::Object& object = shaving.GetObject();
    object.SetActive(false);
    shaving.GetTransform().SetParent(&GetTransform(), false);
    object.RenewHandles();
    // The handle must be taken after the renewal, or it would read as gone like the older ones.
    kind.Free.emplace_back(&shaving);
}

void ShavingPool::Give(SpiralScrit& shaving) {
    engine::Object& object = shaving.GetObject();
    // A shaving already given back is inactive, so a second Give cannot put it in the list twice.
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    if (!shaving.SourceTemplate) {
        GetWorld().Destroy(&object);
        return;
    }
    // The parts are told while the shaving is still active and its old handles still work.
    for (ReusablePart* part : PartsOf(shaving)) part->OnReturnedToPool();
    Keep(FindOrAdd(shaving.SourceTemplate), shaving);
}

void ShavingPool::Warm(const TemplateRef& shaving, int count, engine::Transform& parent, float longest,
                       float step) {
    if (!shaving) return;
    // Instantiating may draw random numbers; the copy is put back at the end, even when making a
    // shaving fails.
    const engine::Rng saved = engine::Random::Shared();
    Kind& kind = FindOrAdd(shaving);
    // Dead handles would count towards the wanted number and leave too few usable shavings.
    std::erase_if(kind.Free, [](const engine::Handle<SpiralScrit>& s) { return s.IsNone(); });
    kind.Free.reserve(static_cast<size_t>(std::max(count, 0)) + c_ReservedFree);
    while (static_cast<int>(kind.Free.size()) < count) {
        SpiralScrit* made = Make(shaving, parent);
        if (!made) break;
        Keep(kind, *made);
    }
    if (longest > 0.0f)
        for (const engine::Handle<SpiralScrit>& free : kind.Free)
            if (SpiralScrit* spiral = free.Get()) spiral->ReserveForLenght(longest, step);
    engine::Random::Shared() = saved;
}

// Skips handles of destroyed shavings, which can stay listed until Take or Warm drops them.
int ShavingPool::FreeCount(const TemplateRef& shaving) const {
    for (const std::unique_ptr<Kind>& kind : m_Kinds)
        if (kind->Shaving == shaving)
            return static_cast<int>(std::count_if(kind->Free.begin(), kind->Free.end(),
                                                  [](const engine::Handle<SpiralScrit>& s) { return !s.IsNone(); }));
    return 0;
}
