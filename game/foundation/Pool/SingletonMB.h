#pragma once
// The packages' one-per-scene component base (distinct from the game's own SingletonMB): a static Instance
// that finds the component in the loaded scenes and never creates one.
//
//     class PoolManager : public Tech::SingletonMB<PoolManager> { ... };
//     if (PoolManager* pools = PoolManager::Instance()) ...

#include "engine/content/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <mutex>
#include <typeinfo>
#include <vector>

namespace OstrelPackages::Tech {

template <class T>
class SingletonMB : public engine::Component {
public:
    // The kept instance, or the first one found in the loaded scenes (warning when there are several); null
    // when there is none. A destroyed instance is let go and searched for again.
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (T* kept = _instance.Get()) return kept;
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        std::vector<T*> found;
        world->FindObjectsOfType<T>(found);
        if (found.size() > 1)
            engine::Log::Warning("There is more than one manager of this type in this scene : {}",
                                 engine::TypeName(typeid(T)));
        _instance = found.empty() ? nullptr : found.front();
        return _instance.Get();
    }

    static void SetActive(bool active) {
        if (T* instance = Instance()) instance->GetObject().SetActive(active);
    }

    static bool IsQuitting() { return _isQuitting; }

protected:
    void OnApplicationQuit() override { _isQuitting = true; }
    void OnDestroy() override { OnDestroySpecific(); }
    // Subclasses clean up here rather than in OnDestroy.
    virtual void OnDestroySpecific() {}

private:
    static inline engine::Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool _isQuitting = false;
};

}  // namespace OstrelPackages::Tech
