/*
 * Runs one game's objects and components from creation to freeing, and drives each frame.
 * Attaching a component gives it a slot in m_Ticking and m_TickCalls; Activate and Deactivate then
 * deliver the life-cycle callbacks, while RefreshTick sets the byte that ForEachLive scans to pick
 * whom to call. Destruction has two stages: Destroy marks things dead and clears their slots at
 * once, and FlushDestroyed later sends OnDestroy, frees memory and closes the gaps. Callbacks may
 * create, destroy or switch things in the middle of a walk, so the loops that call them use
 * indices, fixed counts or deferred lists.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
World* s_Current = nullptr;
}

World::World() : m_Scenes(std::make_unique<SceneManager>(*this)) {
    // Worlds chain like a stack: the newest becomes current, and its destructor hands the role
    // back to the one before it.
    m_Previous = s_Current;
    s_Current = this;
    // Room for a busy frame's ends (a burst of self-removing animations), so reaching it allocates nothing.
    m_DestroyedComponents.reserve(c_ReservedEnds);
    m_TimedDestroys.reserve(c_ReservedEnds);
}

World::~World() {
    // Routines first: their frames may hold handles to objects about to go.
    m_Routines.Clear();
    // Only roots need an explicit Destroy, because each takes its whole subtree along.
    for (auto& o : m_Objects)
        if (!o->IsDestroyed() && !o->Parent()) Destroy(o.get());
    FlushDestroyed();
    // OnDestroy handlers may have started routines during the flush, so these are cleared before
    // the objects go.
    m_Routines.Clear();
    m_Objects.clear();
    m_Scenes.reset();
    if (s_Current == this) s_Current = m_Previous;
}

World& World::Current() {
    if (!s_Current) {
        Log::Error("No world exists; creating one so the call can go on");
        // The constructor sets s_Current, so later calls return this world by the normal path and
        // the error is not logged each time.
        static World fallback;
        return fallback;
    }
    return *s_Current;
}

World* World::CurrentOrNull() { return s_Current; }

Object& World::CreateObject(std::string name, Transform* parent) {
    // A destroyed parent counts as none: the new object becomes a root of the active scene instead
    // of joining a subtree about to be freed.
    if (parent && parent->GetObject().IsDestroyed()) parent = nullptr;
    m_Objects.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *m_Objects.back();
    o.m_WorldIndex = m_Objects.size() - 1;
    if (parent) {
        o.m_Transform.m_Parent = parent;
        parent->m_Children.push_back(&o.m_Transform);
        o.m_Scene = parent->GetObject().m_Scene;
        o.m_ActiveInHierarchy = parent->GetObject().m_ActiveInHierarchy;
    } else {
        o.m_Scene = &m_Scenes->Active();
        o.m_Scene->Roots.push_back(&o.m_Transform);
    }
    if (BuildSuspended()) {
        // While this flag is set RefreshComponent returns early, which is what holds Awake and
        // OnEnable back until EndBuild.
        o.m_AwakePending = true;
        m_BuiltDuringSuspension.push_back(&o);
    }
    return o;
}

void World::BeginBuild() { ++m_BuildDepth; }

void World::EndBuild() {
    // An EndBuild without a matching BeginBuild is ignored, so the depth cannot wrap below zero.
    if (m_BuildDepth == 0) return;
    if (--m_BuildDepth > 0) return;
    // Creation order puts parents before their children.
    std::vector<Object*> built;
    // Taking the list away first lets an Awake called below run its own BeginBuild and EndBuild on
    // an empty list without disturbing this loop.
    built.swap(m_BuiltDuringSuspension);
    // All flags are cleared before any callback, so an Awake that enables or adds components on a
    // later object of the same build gets them delivered normally.
    for (Object* o : built) o->m_AwakePending = false;
    for (Object* o : built) {
        if (o->IsDestroyed()) continue;
        for (size_t i = 0; i < o->m_Components.size(); ++i) RefreshComponent(*o->m_Components[i]);
    }
}

// The two lists are parallel and must grow together. The byte starts at 0 and stays 0 until
// RunStarts marks the component started, so nothing ticks before its Start.
void World::OnComponentAttached(Component& c) {
    c.m_TickIndex = m_Ticking.size();
    m_Ticking.push_back(&c);
    m_TickCalls.push_back(0);
    RefreshComponent(c);
}

void World::RefreshComponent(Component& c) {
    if (c.IsDestroyed() || c.m_Object->m_AwakePending) return;
    if (c.m_Object->m_ActiveInHierarchy) {
        Activate(c);
    } else {
        Deactivate(c);
    }
}

// Brings a component to the live state its object and its own enabled flag call for. Awake comes
// once, as soon as the object is active, even if the component is disabled; OnEnable comes on each
// change to live. Calling this again on a live component does nothing.
void World::Activate(Component& c) {
    if (!c.m_Awoken) {
        // Set before the call, so an Awake that leads back here does not run twice.
        c.m_Awoken = true;
        c.Awake();
        // Awake may have destroyed the component or deactivated its object, and then it must not
        // go live.
        if (c.IsDestroyed() || !c.m_Object->m_ActiveInHierarchy) return;
    }
    if (!c.m_Enabled) {
        Deactivate(c);
        return;
    }
    if (c.m_Live) return;
    c.m_Live = true;
    RefreshTick(c);
    c.OnLiveChanged(true);
    // Switching off and on again before the first Start must not queue the component twice.
    if (!c.m_Started && !c.m_StartQueued) {
        c.m_StartQueued = true;
        m_PendingStart.push_back(&c);
    }
    c.OnEnable();
}

// Only a live component gets OnDisable, so each one answers an earlier change to live. This also
// serves components already marked destroyed, whose slot is null and whose byte RefreshTick
// therefore leaves at 0.
void World::Deactivate(Component& c) {
    if (!c.m_Live) return;
    c.m_Live = false;
    RefreshTick(c);
    c.OnLiveChanged(false);
    c.OnDisable();
}

void World::Destroy(Object* object) {
    if (!object || object->IsDestroyed()) return;
    if (object->m_Transform.m_Parent) {
        object->m_Transform.DetachFromParent();
    } else if (object->m_Scene) {
        // Erasing from the root list now would make destroying n roots quadratic; it is compacted at the end
        // of the frame, and readers of the list skip destroyed roots until then.
        object->m_Scene->HasDestroyedRoots = true;
    }
    MarkSubtreeDestroyed(*object);
    // Only the top of the subtree is listed; NotifySubtreeDestroyed reaches the rest through the
    // child lists, which stay intact until the objects are freed.
    m_DestroyedObjects.push_back(object);
}

void World::MarkSubtreeDestroyed(Object& o) {
    // Marked before any callback, so an OnDisable that destroys this object again returns at once.
    o.MarkDestroyed();
    m_FirstDestroyedObject = std::min(m_FirstDestroyedObject, o.m_WorldIndex);
    const bool wasActive = o.m_ActiveInHierarchy;
    o.m_ActiveInHierarchy = false;
    for (size_t i = 0; i < o.m_Components.size(); ++i) {
        Component& c = *o.m_Components[i];
        // A component destroyed on its own earlier has already given up its slot and had its
        // OnDisable.
        if (c.IsDestroyed()) continue;
        c.MarkDestroyed();
        m_Ticking[c.m_TickIndex] = nullptr;
        m_TickCalls[c.m_TickIndex] = 0;
        m_FirstTickingHole = std::min(m_FirstTickingHole, c.m_TickIndex);
        if (wasActive) Deactivate(c);
    }
    const auto& children = o.m_Transform.Children();
    for (size_t i = 0; i < children.size(); ++i) MarkSubtreeDestroyed(children[i]->GetObject());
}

void World::Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->MarkDestroyed();
    // The slot is emptied before Deactivate runs, so no walk in progress can reach the component
    // through it.
    m_Ticking[component->m_TickIndex] = nullptr;
    m_TickCalls[component->m_TickIndex] = 0;
    m_FirstTickingHole = std::min(m_FirstTickingHole, component->m_TickIndex);
    Deactivate(*component);
    // The object keeps owning it until the end of the frame, so loops over its components stay valid.
    m_DestroyedComponents.push_back(component);
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->IsDestroyed()) return;
    if (delaySeconds <= 0.0f) return Destroy(object);
    // An id and generation are kept instead of a pointer, since the target may be destroyed and
    // freed by other means before the delay ends.
    m_TimedDestroys.push_back({object->InstanceId(), object->Generation(), delaySeconds});
}

void World::Destroy(Component* component, float delaySeconds) {
    if (!component || component->IsDestroyed()) return;
    if (delaySeconds <= 0.0f) return Destroy(component);
    m_TimedDestroys.push_back({component->InstanceId(), component->Generation(), delaySeconds});
}

void World::DontDestroyOnLoad(Object& object) {
    // Works on the root, so passing a child moves the entire tree it belongs to.
    Object& root = object.m_Transform.Root().GetObject();
    if (root.m_Scene == &m_Scenes->Persistent()) return;
    auto& roots = root.m_Scene->Roots;
    roots.erase(std::remove(roots.begin(), roots.end(), &root.m_Transform), roots.end());
    m_Scenes->Persistent().Roots.push_back(&root.m_Transform);
    MoveToScene(root, &m_Scenes->Persistent());
}

void World::MoveToScene(Object& o, Scene* scene) {
    o.m_Scene = scene;
    for (Transform* c : o.m_Transform.Children()) MoveToScene(c->GetObject(), scene);
}

HookId World::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    // Ids start at 1, which leaves 0 for an empty HookId.
    Hook hook{++m_NextHookId, order, static_cast<int>(phase), false, std::move(fn)};
    if (m_RunningHooks > 0) {
        // The running phase's list must not move under the hook being called.
        m_PendingHooks.push_back(std::move(hook));
    } else {
        InsertHook(std::move(hook));
    }
    return HookId{m_NextHookId};
}

void World::InsertHook(Hook hook) {
    auto& list = m_Hooks[hook.Phase];
    // upper_bound places a hook after those of equal order, so equals run in the order they were
    // added: with orders 0, 0, 5 a new 0 goes in at index 2.
    auto it = std::upper_bound(list.begin(), list.end(), hook.Order,
                               [](int o, const Hook& h) { return o < h.Order; });
    list.insert(it, std::move(hook));
}

void World::RemoveHook(HookId id) {
    for (auto& list : m_Hooks)
        for (auto& h : list)
            if (h.Id == id.Value) {
                // Only flagged here, as the list may be in the middle of a run; RunHooks skips
                // flagged hooks and erases them when the outermost run ends.
                h.Removed = true;
                m_HooksRemoved = true;
            }
    std::erase_if(m_PendingHooks, [&](const Hook& h) { return h.Id == id.Value; });
}

void World::RunHooks(FramePhase phase) {
    auto& list = m_Hooks[static_cast<int>(phase)];
    ++m_RunningHooks;
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].Removed) list[i].Fn();
    // A hook can start another run, so the lists are changed only once the outermost run is over.
    // A hook added during the Input phase for Render is thus in place before Render of the same
    // frame.
    if (--m_RunningHooks > 0) return;
    if (m_HooksRemoved) {
        for (auto& l : m_Hooks) std::erase_if(l, [](const Hook& h) { return h.Removed; });
        m_HooksRemoved = false;
    }
    if (!m_PendingHooks.empty()) {
        for (Hook& h : m_PendingHooks) InsertHook(std::move(h));
        m_PendingHooks.clear();
    }
}

template <class F>
void World::ForEachLive(uint8_t phase, F&& f) {
    // Components added during the walk are appended past `count` and have not started: they wait.
    const size_t count = m_Ticking.size();
    // Copies the phase bit into all eight bytes, so one AND tests eight components: a phase of 2
    // gives 0x0202020202020202.
    const uint64_t phases = 0x0101010101010101ull * phase;
    size_t i = 0;
    while (i < count) {
        // Eight at a time past the components that are switched off or have nothing for this phase.
        if (i + 8 <= count) {
            // After a hit the window moves on by one, so it can start at any offset; memcpy makes
            // such an unaligned read legal. With a count of 20, entries from index 13 on no longer
            // fill a window and are tested singly.
            uint64_t eight;
            std::memcpy(&eight, m_TickCalls.data() + i, sizeof eight);
            if ((eight & phases) == 0) {
                i += 8;
                continue;
            }
        }
        // Read afresh for each component, so one disabled or destroyed by an earlier callback of
        // this walk is not called.
        if (m_TickCalls[i] & phase) {
            Component& c = *m_Ticking[i];
            f(c);
            // Still owned until the end of the frame even if it destroyed itself.
            if (c.m_DefaultCalls & phase) RefreshTick(c);
        }
        ++i;
    }
}

void World::RefreshTick(Component& c) {
    if (m_Ticking[c.m_TickIndex] != &c) return;  // destroyed
    const uint8_t phases = Component::c_TicksPhases & static_cast<uint8_t>(~c.m_DefaultCalls);
    // c_TicksAny is set for every live, started component whatever its default calls, so focus,
    // pause and quit still reach one that has no per-frame work.
    m_TickCalls[c.m_TickIndex] = c.m_Live && c.m_Started ? static_cast<uint8_t>(Component::c_TicksAny | phases) : 0;
}

void World::RunStarts() {
    // Components queued by a Start in this loop lie past the count and wait for the next frame;
    // the erase below removes only the handled front part.
    const size_t count = m_PendingStart.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = m_PendingStart[i];
        c->m_StartQueued = false;
        // One switched off before its Start is dropped here with m_StartQueued cleared, so the
        // next Activate queues it again.
        if (c->IsDestroyed() || !c->m_Live || c->m_Started) continue;
        c->m_Started = true;
        RefreshTick(*c);
        c->Start();
    }
    m_PendingStart.erase(m_PendingStart.begin(), m_PendingStart.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunFixedSteps() {
    if (m_Time.TimeScale <= 0.0f) return;
    // The lower bound keeps a zero or negative step from dividing by zero or looping without
    // progress.
    const double step = std::max(m_Time.FixedDeltaTime, 1e-4f);
    m_FixedAccumulator += m_Time.DeltaTime;
    const float frameDelta = m_Time.DeltaTime;
    // A frame is clamped to MaximumDeltaTime, so this bounds the steps even when fixed steps are slow.
    const int maxSteps = static_cast<int>(std::ceil(m_Time.MaximumDeltaTime * std::max(m_Time.TimeScale, 1.0f) / step)) + 1;
    int steps = 0;
    // An accumulator of 0.05 with a step of 0.02 runs two steps and carries 0.01 over. The small
    // tolerance lets a sum that rounding left just short of a step still count, which can take the
    // remainder slightly below zero; the last line of the method resets that.
    while (m_FixedAccumulator + 1e-6 >= step && steps < maxSteps) {
        m_FixedAccumulator -= step;
        ++steps;
        m_Time.InFixedStep = true;
        // Code called inside a step reads the step length as DeltaTime; the frame's own value is
        // put back after the hooks.
        m_Time.DeltaTime = static_cast<float>(step);
        m_Time.FixedTime += step;
        ForEachLive(Component::c_TicksFixed, [](Component& c) { c.FixedUpdate(); });
        RunHooks(FramePhase::FixedStep);
        m_Time.DeltaTime = frameDelta;
        m_Time.InFixedStep = false;
    }
    // When the limit is reached, at most one step of backlog is kept, so a slow frame does not
    // burden the following ones.
    if (steps == maxSteps) m_FixedAccumulator = std::min(m_FixedAccumulator, step);
    if (m_FixedAccumulator < 0.0) m_FixedAccumulator = 0.0;
}

void World::Frame(float realDeltaSeconds) {
    const float real = std::max(realDeltaSeconds, 0.0f);
    m_Time.RealTime += real;
    // Only RealTime takes the full duration. With 0.5 s passed, a maximum of 0.1 and scale 2,
    // RealTime grows by 0.5, UnscaledTime by 0.1 and GameTime by 0.2.
    m_Time.UnscaledDeltaTime = std::min(real, m_Time.MaximumDeltaTime);
    m_Time.DeltaTime = m_Time.UnscaledDeltaTime * m_Time.TimeScale;
    m_Time.UnscaledTime += m_Time.UnscaledDeltaTime;
    m_Time.GameTime += m_Time.DeltaTime;
    ++m_Time.FrameCount;

    RunHooks(FramePhase::Input);
    RunStarts();
    RunFixedSteps();
    RunHooks(FramePhase::PointerEvents);
    ForEachLive(Component::c_TicksUpdate, [](Component& c) { c.Update(); });
    m_Routines.ResumeFrame(m_Time.DeltaTime, m_Time.UnscaledDeltaTime, m_Time.FrameCount);
    RunHooks(FramePhase::Animate);
    ForEachLive(Component::c_TicksLate, [](Component& c) { c.LateUpdate(); });
    RunHooks(FramePhase::Render);
    m_Routines.ResumeEndOfFrame(m_Time.FrameCount);
    m_Scenes->AdvanceLoads();
    // Runs before the flush, so a target whose delay ends now is also freed in this frame.
    ProcessTimedDestroys();
    FlushDestroyed();
    RunHooks(FramePhase::EndOfFrame);
}

void World::ProcessTimedDestroys() {
    if (m_TimedDestroys.empty()) return;
    // Delays count in scaled time and stand still at time scale 0. A delay of 0.05 at 0.02 per
    // frame ends on the third frame.
    const float dt = m_Time.DeltaTime;
    for (size_t i = 0; i < m_TimedDestroys.size(); ++i) {
        TimedDestroy& t = m_TimedDestroys[i];
        Instance* target = InstanceRegistry::Resolve(t.Slot, t.Generation);
        if (!target) {
            t.Remaining = -1.0f;
            continue;
        }
        t.Remaining -= dt;
        if (t.Remaining > 0.0f) continue;
        // Written before Destroy, because an OnDisable may schedule another timed destroy and
        // reallocate the vector, after which t must not be used. A value of -1 also makes an entry
        // that hit exactly 0 match the erase below.
        t.Remaining = -1.0f;
        if (auto* o = dynamic_cast<Object*>(target)) {
            Destroy(o);
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            Destroy(c);
        }
    }
    std::erase_if(m_TimedDestroys, [](const TimedDestroy& t) { return t.Remaining < 0.0f; });
}

void World::FlushDestroyed() {
    if (m_DestroyedObjects.empty() && m_DestroyedComponents.empty()) return;
    // OnDestroy may destroy more: the index loops pick up what is appended.
    for (size_t i = 0; i < m_DestroyedComponents.size(); ++i) NotifyDestroyed(*m_DestroyedComponents[i]);
    for (size_t i = 0; i < m_DestroyedObjects.size(); ++i) NotifySubtreeDestroyed(*m_DestroyedObjects[i]);

    // The queue holds raw pointers, so destroyed components must leave it before their memory is
    // freed.
    std::erase_if(m_PendingStart, [](Component* c) { return c->IsDestroyed(); });
    for (Component* c : m_DestroyedComponents) {
        Object& owner = *c->m_Object;
        if (owner.IsDestroyed()) continue;  // freed with its object below
        std::erase_if(owner.m_Components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    m_DestroyedComponents.clear();
    m_Scenes->CompactRoots();  // reads the roots, so before they are freed
    if (!m_DestroyedObjects.empty()) {
        m_DestroyedObjects.clear();
        const size_t from = std::min(m_FirstDestroyedObject, m_Objects.size());
        const auto gone = [](const std::unique_ptr<Object>& o) { return o->IsDestroyed(); };
        // remove_if keeps the survivors in creation order. With 2 and 4 gone out of 0 to 5, work
        // starts at 2, the old 3 and 5 become 2 and 3, and their indices are rewritten to match.
        m_Objects.erase(std::remove_if(m_Objects.begin() + static_cast<std::ptrdiff_t>(from), m_Objects.end(), gone),
                        m_Objects.end());
        for (size_t i = from; i < m_Objects.size(); ++i) m_Objects[i]->m_WorldIndex = i;
        m_FirstDestroyedObject = SIZE_MAX;
    }
    if (m_FirstTickingHole < m_Ticking.size()) {
        // Slides later components down over the null slots, moving pointer, byte and m_TickIndex
        // together; if they disagreed, RefreshTick would take the component for a destroyed one.
        size_t kept = m_FirstTickingHole;
        for (size_t i = m_FirstTickingHole; i < m_Ticking.size(); ++i) {
            if (!m_Ticking[i]) continue;
            m_Ticking[kept] = m_Ticking[i];
            m_TickCalls[kept] = m_TickCalls[i];
            m_Ticking[kept]->m_TickIndex = kept;
            ++kept;
        }
        m_Ticking.resize(kept);
        m_TickCalls.resize(kept);
    }
    m_FirstTickingHole = SIZE_MAX;
    m_Scenes->PurgeUnloaded();
}

void World::NotifyDestroyed(Component& c) {
    // A component destroyed by itself and then along with its object is reached from both lists,
    // and the flag keeps OnDestroy to one call.
    if (c.m_DestroyNotified) return;
    c.m_DestroyNotified = true;
    m_Routines.StopAllOwnedBy(&c);
    // A component that never had Awake gets no OnDestroy either.
    if (c.m_Awoken) c.OnDestroy();
}

void World::NotifySubtreeDestroyed(Object& o) {
    for (size_t i = 0; i < o.m_Components.size(); ++i) NotifyDestroyed(*o.m_Components[i]);
    const auto& children = o.m_Transform.Children();
    for (size_t i = 0; i < children.size(); ++i) NotifySubtreeDestroyed(children[i]->GetObject());
}

void World::SendFocus(bool focused) {
    ForEachLive(Component::c_TicksAny, [focused](Component& c) { c.OnApplicationFocus(focused); });
    OnFocusChanged.Raise(focused);
}

void World::SendPause(bool paused) {
    ForEachLive(Component::c_TicksAny, [paused](Component& c) { c.OnApplicationPause(paused); });
    OnPauseChanged.Raise(paused);
}

void World::SendQuit() {
    ForEachLive(Component::c_TicksAny, [](Component& c) { c.OnApplicationQuit(); });
    OnQuitting.Raise();
}

void World::Shutdown() {
    if (m_ShutDown) return;
    // Set first, so a handler that calls Shutdown again does not repeat the sequence.
    m_ShutDown = true;
    SendFocus(false);
    SendPause(true);
    SendQuit();
    OnShutdown.Raise();
}

Object* World::FindObject(std::string_view name) const {
    Object* found = nullptr;
    struct Search {
        static Object* In(Transform& t, std::string_view name) {
            Object& o = t.GetObject();
            // An inactive object hides its whole subtree from the search. Destroyed roots still
            // listed are passed over too, since destruction clears their active state.
            if (!o.ActiveInHierarchy()) return nullptr;
            if (o.Name() == name) return &o;
            for (Transform* c : t.Children())
                if (Object* r = In(*c, name)) return r;
            return nullptr;
        }
    };
    m_Scenes->ForEachLoaded([&](Scene& s) {
        // Returning from the lambda ends only the current scene, so this check keeps later scenes
        // from replacing the first match.
        if (found) return;
        for (Transform* root : s.Roots)
            if ((found = Search::In(*root, name))) return;
    });
    return found;
}

size_t World::ObjectCount() const {
    size_t n = 0;
    // Destroyed objects stay in the list until the flush and are left out of the count.
    for (const auto& o : m_Objects) n += o->IsDestroyed() ? 0 : 1;
    return n;
}

}  // namespace engine
