#pragma once
// Named pools of inactive copies of a template: effects and background pieces take a copy and give it back
// instead of creating and destroying objects. A copy is either free (inactive, under the manager's object)
// or in use (the caller's to place). Copies destroyed by someone else are dropped, never handed out again.
//
//     pools.CreatePool("Brick", brickTemplate, 20, false);
//     if (engine::Object* brick = pools.GetInstance("Brick")) ...
//     pools.FreeInstance("Brick", brick);

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/foundation/Pool/SingletonMB.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Template;
}

namespace OstrelPackages::Tool {

class PoolManager : public Tech::SingletonMB<PoolManager> {
public:
    class Pool {
    public:
        bool m_LimitedPool = false;                 // never grows: when empty, the oldest copy in use is taken back
        engine::Handle<engine::Object> m_Template;  // a live object to copy...
        std::shared_ptr<const engine::Template> m_TemplateAsset;      // ...or a template resource
        std::vector<engine::Handle<engine::Object>> m_FreeInstances;  // a stack: the last freed is taken first
        std::vector<engine::Handle<engine::Object>> m_BusyInstances;  // oldest first

        bool HasTemplate() const { return m_Template.Get() || m_TemplateAsset; }
        size_t FreeCount() const;
        size_t BusyCount() const;
        bool IsFree(const engine::Object& instance) const;
    };

    // Nothing when a pool of that name exists. Otherwise `initialCount` inactive copies named after the
    // template with 0, 1, 2... under the manager's object; without a template a warning and an empty pool.
    void CreatePool(std::string_view name, engine::Object* templateObject, int initialCount, bool limitedPool);
    void CreatePool(std::string_view name, std::shared_ptr<const engine::Template> templateAsset, int initialCount,
                    bool limitedPool);
    bool PoolExists(std::string_view name) const { return m_Pools.find(name) != m_Pools.end(); }
    const Pool* GetPool(std::string_view name) const;

    // A free copy, activated (or a new one from an open pool, or the oldest in use from a limited one); null
    // for an unknown pool or a limited pool with nothing at all.
    engine::Object* GetInstance(std::string_view name);
    // Room in the pool's lists for `count` copies free or in use at once, so handing them out grows nothing.
    void ReserveRoom(std::string_view name, size_t count);
    // Deactivates the copy and puts it back under the manager, free (once).
    void FreeInstance(std::string_view name, engine::Object* instance);
    void FreePool(std::string_view name);
    void FreeAllPools();
    // Destroys the free copies and forgets the pool; copies in use are left alone.
    void ReleasePool(std::string_view name);
    void ReleaseAllPools();

private:
    void Fill(std::string_view name, Pool pool, int initialCount);
    engine::Object* MakeCopy(const Pool& pool, engine::Transform* parent);
    std::vector<std::string> Names() const;

    std::map<std::string, Pool, std::less<>> m_Pools;
};

}  // namespace OstrelPackages::Tool
