#pragma once
// Generic operations over the fields a type lists in its Visit method (see engine/storage/JsonBinding.h):
// copying every field from one instance to another of the same type, and walking every Handle inside the
// fields at any depth (lists, optionals, maps, nested records), in the order readers and writers meet them.
// Templates and clones use these to fill fresh components and then point their references at the new objects.
//
// A Visit method must list the same fields, in the same order, every time it is called.

#include "engine/content/TypeName.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/storage/JsonBinding.h"

#include <map>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

namespace detail {

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class T, class C, class A>
struct IsMap<std::map<K, T, C, A>> : std::true_type {};

// Whether a value of type T can hold a Handle somewhere inside; lets walks skip plain data at compile time.
template <class T>
constexpr bool MayHoldHandles() {
    if constexpr (IsHandle<T>::value) {
        return true;
    } else if constexpr (IsVector<T>::value || IsOptional<T>::value) {
        return MayHoldHandles<typename T::value_type>();
    } else if constexpr (IsMap<T>::value) {
        return MayHoldHandles<typename T::mapped_type>();
    } else {
        return JsonRecord<T>;
    }
}

}  // namespace detail

// Walks every Handle in a value. For each one, `Redirect(context, ordinal, current)` says where it should
// point: `current` is its target now (null when none); returning anything else re-points it (null makes it
// none). Without a function the walk only counts.
class HandleWalker {
public:
    using RedirectFn = Instance* (*)(void* context, size_t ordinal, Instance* current);

    HandleWalker() = default;
    HandleWalker(RedirectFn redirect, void* context) : m_Redirect(redirect), m_Context(context) {}

    // The visitor protocol.
    template <class T>
    void Field(std::string_view, T& member) {
        Walk(member);
    }

    template <class T>
    void Walk(T& value) {
        if constexpr (!detail::MayHoldHandles<T>()) {
            return;
        } else if constexpr (detail::IsHandle<T>::value) {
            WalkHandle(value);
        } else if constexpr (detail::IsMap<T>::value) {
            for (auto& entry : value) Walk(entry.second);
        } else if constexpr (detail::IsVector<T>::value) {
            for (auto& element : value) Walk(element);
        } else if constexpr (detail::IsOptional<T>::value) {
            if (value) Walk(*value);
        } else {
            value.Visit(*this);
        }
    }

    size_t Count() const { return m_Ordinal; }

private:
    template <class T>
    void WalkHandle(Handle<T>& handle) {
        const size_t ordinal = m_Ordinal++;
        if (!m_Redirect) return;
        Instance* current = InstanceRegistry::Resolve(handle.Slot(), handle.Generation());
        Instance* next = m_Redirect(m_Context, ordinal, current);
        if (next == current) return;
        handle = Handle<T>(next ? dynamic_cast<T*>(next) : nullptr);
    }

    RedirectFn m_Redirect = nullptr;
    void* m_Context = nullptr;
    size_t m_Ordinal = 0;
};

// Handles inside `value`, at any depth.
template <class T>
size_t CountHandles(T& value) {
    HandleWalker walker;
    walker.Walk(value);
    return walker.Count();
}

namespace detail {

struct FieldAddress {
    std::string_view Name;
    const void* Address;
};

class FieldAddressCollector {
public:
    explicit FieldAddressCollector(std::vector<FieldAddress>& out) : m_Out(out) {}
    template <class T>
    void Field(std::string_view name, T& member) {
        m_Out.push_back({name, &member});
    }

private:
    std::vector<FieldAddress>& m_Out;
};

class FieldAssigner {
public:
    FieldAssigner(const std::vector<FieldAddress>& source, const std::type_info& type) : m_Source(source), m_Type(type) {}
    template <class T>
    void Field(std::string_view name, T& member) {
        if (m_Broken) return;
        if (m_Next >= m_Source.size() || m_Source[m_Next].Name != name) {
            m_Broken = true;
            Log::Error("{}: Visit lists different fields on two instances; field '{}' and later ones not copied",
                       TypeName(m_Type), name);
            return;
        }
        member = *static_cast<const T*>(m_Source[m_Next++].Address);
    }

private:
    const std::vector<FieldAddress>& m_Source;
    const std::type_info& m_Type;
    size_t m_Next = 0;
    bool m_Broken = false;
};

}  // namespace detail

// Copies every field `T::Visit` lists from `source` to `target` by assignment (resources are shared, handles
// copied as they are; walk them afterwards to re-point them). Fields the visitor does not list are left alone.
template <class T>
void CopyFields(const T& source, T& target) {
    if constexpr (JsonRecord<T>) {
        std::vector<detail::FieldAddress> fields;
        detail::FieldAddressCollector collector(fields);
        // Visit is not const; the collector only takes addresses.
        const_cast<T&>(source).Visit(collector);
        detail::FieldAssigner assigner(fields, typeid(T));
        target.Visit(assigner);
    }
}

}  // namespace engine
