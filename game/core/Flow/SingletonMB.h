#pragma once
// The base of the game's scene managers: a static Instance that finds the one component of type T in the loaded
// scenes on first use and keeps it. It never creates a manager; a kept manager that has been destroyed counts as
// none, so a reloaded scene is searched again. OnManagerAwake tells whoever needs a manager that one has just woken
// up, so a manager made after its users (a scene loaded later, one added in code) is found too.
//
//     class ScoreManager : public SingletonMB<ScoreManager> { ... };
//     if (ScoreManager* score = ScoreManager::Instance()) score->SetCurrentScore(0);

#include "engine/content/TypeName.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <mutex>
#include <typeinfo>
#include <vector>

template <class T>
class SingletonMB : public engine::Component {
public:
    // The manager of type T, or null when the loaded scenes hold none.
    static T* Instance() {
        std::lock_guard<std::mutex> guard(_lock);
        if (T* kept = _instance.Get()) return kept;
        engine::World* world = engine::World::CurrentOrNull();
        if (!world) return nullptr;
        T* first = world->FindObjectOfType<T>();
        _instance = first;
        if (first) {
            std::vector<T*>& all = Scratch();
            all.clear();
            world->FindObjectsOfType<T>(all);
            if (all.size() > 1)
                engine::Log::Warning("Il y a plusieurs managers du meme type sur la scène : {}",
                                     engine::TypeName(typeid(T)));
        }
        return first;
    }

    // Activates or deactivates the object that carries Instance; nothing without one.
    static void SetActive(bool active) {
        if (T* instance = Instance()) instance->GetObject().SetActive(active);
    }

    // A manager of type T has woken up (after its own AwakeSpecific).
    static inline engine::Event<T&> OnManagerAwake;

protected:
    void Awake() final {
        AwakeSpecific();
        OnManagerAwake.Raise(static_cast<T&>(*this));
    }
    void OnDestroy() final { OnDestroySpecific(); }
    // Wake-up of a manager.
    virtual void AwakeSpecific() {}
    // Clean-up of a manager whose object is destroyed.
    virtual void OnDestroySpecific() {}

private:
    static std::vector<T*>& Scratch() {
        static std::vector<T*> scratch;
        return scratch;
    }

    static inline engine::Handle<T> _instance;
    static inline std::mutex _lock;
};
