#pragma once
// Weak reference to an object, a component or an interface implemented by a component. Reads as none once its
// target is destroyed. Cheap to copy and compare; resolve with Get() for the duration of a call only.

#include "engine/core/Instance.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Assign(target); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& other) {
        Assign(other.Get());
    }

    T* Get() const {
        Instance* instance = InstanceRegistry::Resolve(m_Slot, m_Generation);
        if (!instance) return nullptr;
        if constexpr (std::is_base_of_v<Instance, T>) {
            return static_cast<T*>(instance);
        } else {
            return dynamic_cast<T*>(instance);
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() { m_Slot = m_Generation = 0; }

    // Two handles are equal when they were made from the same instance (destroyed or not).
    bool operator==(const Handle& other) const { return m_Slot == other.m_Slot && m_Generation == other.m_Generation; }
    bool operator==(std::nullptr_t) const { return IsNone(); }
    bool Refers(const T* target) const { return target && Get() == target; }

    uint32_t Slot() const { return m_Slot; }
    uint32_t Generation() const { return m_Generation; }

private:
    void Assign(T* target) {
        if (!target) return;
        const Instance* instance;
        if constexpr (std::is_base_of_v<Instance, T>) {
            instance = target;
        } else {
            instance = dynamic_cast<const Instance*>(target);
        }
        if (!instance || instance->IsDestroyed()) return;
        m_Slot = instance->InstanceId();
        m_Generation = instance->Generation();
    }

    uint32_t m_Slot = 0;
    uint32_t m_Generation = 0;
};

// True when the pointer is null or points at a destroyed instance: how a destroyed object "counts as none".
inline bool IsNone(const Instance* instance) { return !instance || instance->IsDestroyed(); }

}  // namespace engine

template <class T>
struct std::hash<engine::Handle<T>> {
    size_t operator()(const engine::Handle<T>& h) const noexcept {
        return (static_cast<size_t>(h.Slot()) << 32) ^ h.Generation();
    }
};
