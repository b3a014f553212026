/*
 * Keeps an object's active state, scene roots and components in step with the hierarchy and the
 * world. SetActive and OnParentChanged both end in RefreshActiveInHierarchy, which reports a
 * change to the world for the components, then walks down the children. Components reach the
 * transform, world and routines through their owner, so Attach must come first.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

Object::Object(World& world, std::string name) : m_World(&world), m_Name(std::move(name)) {}

Object::~Object() = default;

void Object::RenewHandles() {
    RenewIdentity();
    for (const auto& component : m_Components) component->RenewIdentity();
    for (Transform* child : m_Transform.Children()) child->GetObject().RenewHandles();
}

void Object::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Object '{}': layer {} is outside 0..31, clamped", m_Name, layer);
        layer = std::clamp(layer, 0, 31);
    }
    m_Layer = layer;
}

void Object::SetActive(bool active) {
    if (m_ActiveSelf == active || IsDestroyed()) return;
    m_ActiveSelf = active;
    RefreshActiveInHierarchy();
}

void Object::RefreshActiveInHierarchy() {
    const Object* parent = Parent();
    const bool now = !IsDestroyed() && m_ActiveSelf && (!parent || parent->m_ActiveInHierarchy);
    // Children depend on this object only through this flag, so an unchanged value ends the walk:
    // switching off an object under an inactive parent changes m_ActiveSelf alone.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    if (!m_AwakePending) {
        // Indexes, not iterators: callbacks may add components or children.
        for (size_t i = 0; i < m_Components.size(); ++i) m_World->RefreshComponent(*m_Components[i]);
    }
    const auto& children = m_Transform.Children();
    for (size_t i = 0; i < children.size(); ++i) children[i]->GetObject().RefreshActiveInHierarchy();
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Set before the world is told, since GetTransform and GetWorld dereference it. The reference
    // c survives the move because only the owning pointer changes hands.
    c.m_Object = this;
    m_Components.push_back(std::move(component));
    m_World->OnComponentAttached(c);
    return c;
}

std::vector<Transform*>& Object::SceneRoots() { return m_Scene->Roots; }

void Object::OnParentChanged(Object* oldParent) {
    Object* parent = Parent();
    // Parent() already gives the new parent here. Without an old one the object was a root, and
    // must leave that list before any move to another scene.
    if (!oldParent) {
        auto& roots = m_Scene->Roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &m_Transform), roots.end());
    }
    if (parent) {
        if (parent->m_Scene != m_Scene) m_World->MoveToScene(*this, parent->m_Scene);
    } else {
        m_Scene->Roots.push_back(&m_Transform);
    }
    RefreshActiveInHierarchy();
}

Transform& Component::GetTransform() const { return m_Object->GetTransform(); }

World& Component::GetWorld() const { return m_Object->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (m_Enabled == enabled) return;
    m_Enabled = enabled;
    m_Object->GetWorld().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (IsDestroyed()) return {};
    return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (handle) GetWorld().Routines().Stop(handle);
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAllOwnedBy(this); }

namespace {
Routine Repeat(std::function<void()> fn, float delay, float interval) {
    co_await WaitSeconds(delay);
    for (;;) {
        fn();
        co_await WaitSeconds(interval);
    }
}
}  // namespace

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    return StartRoutine(Repeat(std::move(fn), delay, interval));
}

}  // namespace engine
