/*
 * Hands out reusable copies of templates from pools kept by name in m_Pools. CreatePool builds a
 * Pool and Fill warms and stores it. GetInstance then moves a copy from the free list to the busy
 * list, and FreeInstance moves it back. Both lists hold handles, so a copy destroyed elsewhere
 * leaves a dead entry that is skipped when counted and dropped when a later call meets it. The
 * manager's own transform is the parent of the copies that wait.
 */
#include "game/foundation/Pool/PoolManager.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

#include <algorithm>

namespace OstrelPackages::Tool {
namespace {

// Keeps the order of the live handles, which the busy list needs because its front must stay the
// oldest copy.
void DropDead(std::vector<engine::Handle<engine::Object>>& list) {
    std::erase_if(list, [](const engine::Handle<engine::Object>& h) { return !h.Get(); });
}

}  // namespace

// Counts live handles only, so the result can be smaller than the list's size while dead entries
// wait to be dropped.
size_t PoolManager::Pool::FreeCount() const {
    return static_cast<size_t>(
        std::count_if(m_FreeInstances.begin(), m_FreeInstances.end(), [](const auto& h) { return h.Get(); }));
}

size_t PoolManager::Pool::BusyCount() const {
    return static_cast<size_t>(
        std::count_if(m_BusyInstances.begin(), m_BusyInstances.end(), [](const auto& h) { return h.Get(); }));
}

bool PoolManager::Pool::IsFree(const engine::Object& instance) const {
    return std::any_of(m_FreeInstances.begin(), m_FreeInstances.end(),
                       [&](const auto& h) { return h.Refers(&instance); });
}

void PoolManager::CreatePool(std::string_view name, engine::Object* templateObject, int initialCount,
                             bool limitedPool) {
    Pool pool;
    pool.m_LimitedPool = limitedPool;
    pool.m_Template = templateObject;
    Fill(name, std::move(pool), initialCount);
}

void PoolManager::CreatePool(std::string_view name, std::shared_ptr<const engine::Template> templateAsset,
                             int initialCount, bool limitedPool) {
    Pool pool;
    pool.m_LimitedPool = limitedPool;
    pool.m_TemplateAsset = std::move(templateAsset);
    Fill(name, std::move(pool), initialCount);
}

// When the name is taken, the pool passed in is discarded and the existing one stays as it was. A
// pool without a template is still stored, so GetInstance finds it and returns null instead of
// reporting an unknown name.
void PoolManager::Fill(std::string_view name, Pool pool, int initialCount) {
    if (PoolExists(name)) return;
    if (pool.HasTemplate()) {
        // Taking the warmed copies for the first time then grows no busy list in play.
        pool.m_BusyInstances.reserve(static_cast<size_t>(std::max(initialCount, 0)));
        // HasTemplate has shown that one of the two sources is there; the live object wins, as it
        // does in MakeCopy.
        const std::string baseName = pool.m_Template.Get() ? pool.m_Template->Name() : pool.m_TemplateAsset->Name();
        for (int i = 0; i < initialCount; ++i) {
            engine::Object* copy = MakeCopy(pool, &GetTransform());
            // A failed copy ends the warming early, and the pool is stored with the copies made so
            // far.
            if (!copy) break;
            copy->SetName(baseName + std::to_string(i));
            copy->SetActive(false);
            pool.m_FreeInstances.emplace_back(copy);
        }
    } else {
        engine::Log::Warning("There is no template for the pool {}", name);
    }
    m_Pools.emplace(std::string(name), std::move(pool));
}

// Uses the live template while it exists and the asset otherwise. Null when neither is there, for
// example after a pool's only template object was destroyed.
engine::Object* PoolManager::MakeCopy(const Pool& pool, engine::Transform* parent) {
    engine::Object* copy = nullptr;
    if (const engine::Object* original = pool.m_Template.Get())
        copy = engine::Instantiate(*original, parent);
    else if (pool.m_TemplateAsset)
        copy = engine::Instantiate(*pool.m_TemplateAsset, parent);
    // An effect's first burst after it is taken then finds its particle room made.
    if (copy)
        for (engine::ParticleSystem* particles : copy->GetComponentsInChildren<engine::ParticleSystem>(true))
            particles->ReserveParticles();
    return copy;
}

const PoolManager::Pool* PoolManager::GetPool(std::string_view name) const {
    const auto it = m_Pools.find(name);
    return it == m_Pools.end() ? nullptr : &it->second;
}

// Both lists get the full count because the split changes in play: of 10 copies, 10 may be free at
// one moment and 10 busy at another.
void PoolManager::ReserveRoom(std::string_view name, size_t count) {
    const auto found = m_Pools.find(name);
    if (found == m_Pools.end()) return;
    found->second.m_FreeInstances.reserve(count);
    found->second.m_BusyInstances.reserve(count);
}

// Each pass tries the free list first. A limited pool with nothing free then frees its oldest busy
// copy and loops to pop it. With A and B busy, A is freed, taken again and added at the back,
// leaving B, A.
engine::Object* PoolManager::GetInstance(std::string_view name) {
    const auto it = m_Pools.find(name);
    if (it == m_Pools.end()) {
        engine::Log::Error("There is no pool for the object {} ! can't return any object", name);
        return nullptr;
    }
    Pool& pool = it->second;
    for (;;) {
        while (!pool.m_FreeInstances.empty()) {
            engine::Object* copy = pool.m_FreeInstances.back().Get();
            pool.m_FreeInstances.pop_back();
            if (!copy) continue;  // destroyed while it waited
            pool.m_BusyInstances.emplace_back(copy);
            copy->SetActive(true);
            return copy;
        }
        if (!pool.m_LimitedPool) break;
        // Dead handles must go first: one at the front would give FreeInstance nothing to move,
        // and the loop would never end.
        DropDead(pool.m_BusyInstances);
        if (pool.m_BusyInstances.empty()) return nullptr;
        FreeInstance(name, pool.m_BusyInstances.front().Get());
    }
    // Only an unlimited pool gets here. The new copy has no parent, and its active state is left
    // as instantiation made it.
    engine::Object* copy = MakeCopy(pool, nullptr);
    if (!copy) return nullptr;
    pool.m_BusyInstances.emplace_back(copy);
    return copy;
}

void PoolManager::FreeInstance(std::string_view name, engine::Object* instance) {
    const auto it = m_Pools.find(name);
    if (it == m_Pools.end()) {
        engine::Log::Error("There is no pool for the object {} ! can't free this object", name);
        return;
    }
    if (engine::IsNone(instance)) return;
    Pool& pool = it->second;
    instance->SetActive(false);
    instance->GetTransform().SetParent(&GetTransform(), true);
    // A second free of the same copy stops here. Listing it twice would let GetInstance give one
    // object to two callers.
    if (pool.IsFree(*instance)) return;
    const auto busy = std::find_if(pool.m_BusyInstances.begin(), pool.m_BusyInstances.end(),
                                   [&](const auto& h) { return h.Refers(instance); });
    // An object that is not in the busy list is still added to the free one below.
    if (busy != pool.m_BusyInstances.end()) pool.m_BusyInstances.erase(busy);
    pool.m_FreeInstances.emplace_back(instance);
}

void PoolManager::FreePool(std::string_view name) {
    const auto it = m_Pools.find(name);
    if (it == m_Pools.end()) return;
    // Works on a copy of the list, since FreeInstance erases from the original while this loop
    // runs.
    const std::vector<engine::Handle<engine::Object>> busy = it->second.m_BusyInstances;
    for (const auto& handle : busy)
        if (engine::Object* copy = handle.Get()) FreeInstance(name, copy);
    // The loop passed over dead handles, so they are still in the list.
    DropDead(it->second.m_BusyInstances);
}

void PoolManager::FreeAllPools() {
    for (const std::string& name : Names()) FreePool(name);
}

// The busy handles go with the map entry, so a later FreeInstance under this name logs an error
// and leaves the object as it is.
void PoolManager::ReleasePool(std::string_view name) {
    const auto it = m_Pools.find(name);
    if (it == m_Pools.end()) return;
    for (const auto& handle : it->second.m_FreeInstances)
        if (engine::Object* copy = handle.Get()) GetWorld().Destroy(copy);
    m_Pools.erase(it);
}

void PoolManager::ReleaseAllPools() {
    for (const std::string& name : Names()) ReleasePool(name);
}

// A snapshot, so that ReleaseAllPools can erase map entries while it walks the names.
std::vector<std::string> PoolManager::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, pool] : m_Pools) names.push_back(name);
    return names;
}

}  // namespace OstrelPackages::Tool
