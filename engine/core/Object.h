#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered components and children.
// Objects are created and destroyed through the World; keep Handle<Object> to refer to one across frames.

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class World;
struct Scene;

class Object final : public Instance {
public:
    Object(World& world, std::string name);
    ~Object() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }

    // Layers 0..31 (physics filtering, camera culling).
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Object* Parent() const { return m_Transform.Parent() ? &m_Transform.Parent()->GetObject() : nullptr; }
    Scene* GetScene() const { return m_Scene; }
    World& GetWorld() const { return *m_World; }

    template <class T, class... A>
        requires std::is_base_of_v<Component, T>
    T& AddComponent(A&&... args) {
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // For factories (templates, the component registry).
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    // Look-ups: components in insertion order; children depth first in hierarchy order; parents upward starting
    // with this object. Destroyed components are never returned. T may be a base class or an interface.
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T& GetOrAddComponent();

    // Renews the identity of this object, its components and its children's (Instance::RenewIdentity).
    void RenewHandles();

    size_t ComponentCount() const { return m_Components.size(); }
    // Room for `count` components, for an object that gets components added mid-play.
    void ReserveComponents(size_t count) { m_Components.reserve(count); }
    Component* ComponentAt(size_t index) const {
        return index < m_Components.size() ? m_Components[index].get() : nullptr;
    }

private:
    friend class World;
    friend class Transform;

    Component& Attach(std::unique_ptr<Component> component);
    void OnParentChanged(Object* oldParent);
    std::vector<Transform*>& SceneRoots();
    void RefreshActiveInHierarchy();

    World* m_World;
    size_t m_WorldIndex = 0;  // in the world's list of objects
    Scene* m_Scene = nullptr;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = true;
    bool m_AwakePending = false;  // built while the world held Awake back (templates under construction)
    Transform m_Transform{*this};
    std::vector<std::unique_ptr<Component>> m_Components;
};

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : m_Components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void Object::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : m_Components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const Transform* child : m_Transform.Children()) {
        if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void Object::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy) return;
    GetComponents(out);
    for (const Transform* child : m_Transform.Children())
        child->GetObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Object::GetComponentInParent(bool includeInactive) const {
    for (const Object* o = this; o; o = o->Parent()) {
        if (!includeInactive && !o->m_ActiveInHierarchy) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T& Object::GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return *t;
    return AddComponent<T>();
}

template <class T>
T* Component::GetComponent() const {
    return m_Object->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_Object->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_Object->GetComponentInParent<T>(includeInactive);
}

}  // namespace engine
