#pragma once
// The world: every object, component, routine, scene and the clock of one running game.
//
// One frame, in this order:
//   input hooks
//   Start of every component added since the last frame (and enabled)
//   fixed steps, as many as scaled time allows (none at time scale 0), each: FixedUpdate of every component,
//       then the fixed-step hooks (package timers, the physics step, trigger and collision callbacks)
//   pointer-event hooks (UI)
//   Update
//   routine resumption, in the order routines were started
//   animation hooks (tweens, animators)
//   LateUpdate
//   render hooks
//   end-of-frame routines
//   timed and deferred destruction (OnDestroy, then memory is freed)
//   end-of-frame hooks (the settings store is written when dirty)
// Update, LateUpdate and FixedUpdate visit components in creation order.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FramePhase { Input, FixedStep, PointerEvents, Animate, Render, EndOfFrame, Count };

struct HookId {
    uint64_t Value = 0;
    explicit operator bool() const { return Value != 0; }
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process (the most recently created live one).
    static World& Current();
    static World* CurrentOrNull();

    // Objects start active, in the active scene, as roots unless a parent is given (local pose kept).
    Object& CreateObject(std::string name = "Object", Transform* parent = nullptr);
    // Dead at once for handles, queries and callbacks; OnDestroy and freeing happen at the end of the frame.
    // Destroying twice is harmless.
    void Destroy(Object* object);
    void Destroy(Component* component);
    void Destroy(Object* object, float delaySeconds);
    void Destroy(Component* component, float delaySeconds);
    void DontDestroyOnLoad(Object& object);

    // Holds Awake/OnEnable back while a hierarchy is built, so fields can be set first; EndBuild delivers them
    // for everything created in between, parents first. Builds nest.
    void BeginBuild();
    void EndBuild();

    void Frame(float realDeltaSeconds);
    // Closing the game: focus lost, pause, quit, in that order, so whatever is saved on focus loss is saved;
    // then OnShutdown, so what the pause and quit handlers changed can be saved as well.
    void SendFocus(bool focused);
    void SendPause(bool paused);
    void SendQuit();
    void Shutdown();
    // A non-zero exit code marks the run as failed; the first one given is kept.
    void RequestQuit(int exitCode = 0) {
        m_QuitRequested = true;
        if (m_ExitCode == 0) m_ExitCode = exitCode;
    }
    bool QuitRequested() const { return m_QuitRequested; }
    int ExitCode() const { return m_ExitCode; }

    HookId AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(HookId id);

    // Systems that are not components hear about the application's state here, after the components did.
    Event<bool> OnFocusChanged;
    Event<bool> OnPauseChanged;
    Event<> OnQuitting;
    // Once, at the end of Shutdown, after every quit handler: the last moment to save.
    Event<> OnShutdown;

    TimeState& GetTime() { return m_Time; }
    SceneManager& Scenes() { return *m_Scenes; }
    RoutineScheduler& Routines() { return m_Routines; }

    // Finds across every loaded scene, the persistent one included, in creation order.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // First active object with that name, searching roots then children, scene by scene.
    Object* FindObject(std::string_view name) const;
    size_t ObjectCount() const;

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;

    struct Hook {
        uint64_t Id;
        int Order;
        int Phase;
        bool Removed;
        std::function<void()> Fn;
    };
    struct TimedDestroy {
        uint32_t Slot;
        uint32_t Generation;
        float Remaining;
    };

    void RunHooks(FramePhase phase);
    void InsertHook(Hook hook);
    void RunStarts();
    void RunFixedSteps();
    template <class F> void ForEachLive(uint8_t phase, F&& f);
    void RefreshTick(Component& component);
    void ProcessTimedDestroys();
    void FlushDestroyed();
    void NotifyDestroyed(Component& component);
    void NotifySubtreeDestroyed(Object& object);

    // Lifecycle delivery, used by Object and Component.
    void OnComponentAttached(Component& component);
    void Activate(Component& component);
    void Deactivate(Component& component);
    void RefreshComponent(Component& component);
    void MarkSubtreeDestroyed(Object& object);
    void MoveToScene(Object& root, Scene* scene);
    bool BuildSuspended() const { return m_BuildDepth > 0; }

    TimeState m_Time;
    std::unique_ptr<SceneManager> m_Scenes;
    RoutineScheduler m_Routines;

    std::vector<std::unique_ptr<Object>> m_Objects;   // owned, in creation order
    // Every component in creation order (null once destroyed), and beside it the phases each is called in while
    // live and started: a frame's walks scan the bytes, not thousands of components.
    std::vector<Component*> m_Ticking;
    std::vector<uint8_t> m_TickCalls;
    std::vector<Component*> m_PendingStart;
    std::vector<Object*> m_DestroyedObjects;
    static constexpr size_t c_ReservedEnds = 256;
    std::vector<Component*> m_DestroyedComponents;
    std::vector<TimedDestroy> m_TimedDestroys;
    std::vector<Object*> m_BuiltDuringSuspension;
    std::vector<Hook> m_Hooks[static_cast<int>(FramePhase::Count)];
    std::vector<Hook> m_PendingHooks;
    uint64_t m_NextHookId = 0;
    int m_RunningHooks = 0;
    bool m_HooksRemoved = false;
    // The first destroyed entries of the two lists: compacting starts there, so ends of new things (effects,
    // flying coins) do not walk everything made before them.
    size_t m_FirstTickingHole = SIZE_MAX;
    size_t m_FirstDestroyedObject = SIZE_MAX;
    double m_FixedAccumulator = 0.0;
    int m_BuildDepth = 0;
    bool m_QuitRequested = false;
    int m_ExitCode = 0;
    bool m_ShutDown = false;
    World* m_Previous = nullptr;
};

// Shorthands on the current world, for game code.
inline Object& CreateObject(std::string name = "Object", Transform* parent = nullptr) {
    return World::Current().CreateObject(std::move(name), parent);
}
inline void Destroy(Object* object) { World::Current().Destroy(object); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void Destroy(Object* object, float delay) { World::Current().Destroy(object, delay); }
inline void Destroy(Component* component, float delay) { World::Current().Destroy(component, delay); }
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}

template <class T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    for (Component* c : m_Ticking) {
        if (!c || c->IsDestroyed() || !c->m_Object->m_Scene) continue;
        if (!includeInactive && !c->m_Object->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : m_Ticking) {
        if (!c || c->IsDestroyed() || !c->m_Object->m_Scene) continue;
        if (!includeInactive && !c->m_Object->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

}  // namespace engine
