#pragma once
// Component types known to content, by the name templates and scenes use. Registration is explicit: each
// module has one function that registers its components and the app calls it at start-up (static
// self-registration would be dropped by the linker from static libraries).
//
//     void RegisterPhysicsComponents() {
//         ComponentRegistry::Register<SphereCollider>("SphereCollider");
//         ComponentRegistry::Register<RigidBody>("RigidBody");
//     }
//
// A component lists its designer fields once, with the project's one field visitor (see JsonBinding.h):
//
//     template <class V> void Visit(V& v) { v.Field("Speed", Speed); v.Field("Target", Target); }
//
// and that one list drives loading from JSON, Instantiate of templates and of live objects (the clone copies
// these fields; runtime state outside them starts fresh), and debug dumps. A derived component visits its
// base first (`Base::Visit(v);`). A component without Visit has no fields. Components are default-constructed
// and also serve as a template's prototypes, which belong to no object: constructors and destructors must not
// touch GetObject().

#include "engine/content/ContentReader.h"
#include "engine/content/ContentWriter.h"
#include "engine/content/FieldWalk.h"
#include "engine/content/TypeName.h"
#include "engine/core/Component.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine {

// The argument a designer call gives an operation (see DesignerEvent.h); only the member of its kind counts.
struct MethodArgument {
    enum class Kind { None, Bool, Int, Float, String };
    Kind Type = Kind::None;
    bool Bool = false;
    int Int = 0;
    float Float = 0.0f;
    std::string String;
};

// An operation of a component type that content may call by name.
struct ComponentMethod {
    std::string Name;
    MethodArgument::Kind Kind = MethodArgument::Kind::None;
    // Runs it on `component`; false when the component is not of the type that registered it.
    bool (*Call)(Component& component, const MethodArgument& argument) = nullptr;
};

namespace detail {
template <class>
struct MethodShape;
template <class T>
struct MethodShape<void (T::*)()> {
    using Class = T;
    static constexpr MethodArgument::Kind Kind = MethodArgument::Kind::None;
};
template <class T, class A>
struct MethodShape<void (T::*)(A)> {
    using Class = T;
    using Arg = std::remove_cvref_t<A>;
    static constexpr MethodArgument::Kind Kind =
        std::is_same_v<Arg, bool>              ? MethodArgument::Kind::Bool
        : std::is_same_v<Arg, int>             ? MethodArgument::Kind::Int
        : std::is_same_v<Arg, float>           ? MethodArgument::Kind::Float
        : std::is_same_v<Arg, std::string>     ? MethodArgument::Kind::String
        : std::is_same_v<Arg, std::string_view> ? MethodArgument::Kind::String
                                               : MethodArgument::Kind::None;
    static_assert(Kind != MethodArgument::Kind::None, "operations take nothing, or one bool, int, float or string");
};
}  // namespace detail

struct ComponentType {
    std::string Name;
    std::type_index Type = typeid(void);
    std::string CppName;  // "game::Spinner", for messages
    std::unique_ptr<Component> (*Create)() = nullptr;
    // Reads the members of a component's JSON (`reserved` keys excepted) into `component`.
    bool (*Read)(Component& component, const nlohmann::json& json, ContentReader& reader) = nullptr;
    // Copies the visited fields from `source` to `target`, both of this type.
    void (*Copy)(const Component& source, Component& target) = nullptr;
    void (*WalkHandles)(Component& component, HandleWalker& walker) = nullptr;
    // The visited fields as a JSON object.
    nlohmann::ordered_json (*Write)(const Component& component, ContentWriter& writer) = nullptr;
    // The operations content may call (stable addresses: calls keep pointers to them).
    std::deque<ComponentMethod> Methods;
};

class ComponentRegistry {
public:
    // Keys a component's JSON uses itself; fields must not use them.
    static constexpr std::string_view c_TypeKey = "type";
    static constexpr std::string_view c_EnabledKey = "enabled";

    // Registering the same type under the same name again is harmless; a name or a type already taken by
    // another registration is refused with an error.
    template <class T>
        requires(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>)
    static void Register(std::string name) {
        ComponentType type;
        type.Name = std::move(name);
        type.Type = typeid(T);
        type.CppName = TypeName(typeid(T));
        type.Create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type.Read = [](Component& component, const nlohmann::json& json, ContentReader& reader) {
            return reader.ReadFields(json, static_cast<T&>(component), {c_TypeKey, c_EnabledKey});
        };
        type.Copy = [](const Component& source, Component& target) {
            CopyFields(static_cast<const T&>(source), static_cast<T&>(target));
        };
        type.WalkHandles = [](Component& component, HandleWalker& walker) {
            if constexpr (JsonRecord<T>) static_cast<T&>(component).Visit(walker);
        };
        type.Write = [](const Component& component, ContentWriter& writer) -> nlohmann::ordered_json {
            if constexpr (JsonRecord<T>)
                return writer.WriteRecord(static_cast<const T&>(component));
            else
                return nlohmann::ordered_json::object();
        };
        Add(std::move(type));
    }

    // Makes a method of a registered component type callable from content by `name`:
    //     ComponentRegistry::RegisterMethod<&ConfettiCanonScript::InstantFire>("InstantFire");
    // The method returns nothing and takes nothing or one bool, int, float or string. Registering a name
    // again is harmless; a type not registered is an error.
    template <auto Method>
    static void RegisterMethod(std::string name) {
        using Shape = detail::MethodShape<decltype(Method)>;
        using T = typename Shape::Class;
        ComponentMethod method;
        method.Name = std::move(name);
        method.Kind = Shape::Kind;
        method.Call = [](Component& component, const MethodArgument& argument) {
            T* target = dynamic_cast<T*>(&component);
            if (!target) return false;
            if constexpr (Shape::Kind == MethodArgument::Kind::None) {
                (target->*Method)();
            } else if constexpr (Shape::Kind == MethodArgument::Kind::Bool) {
                (target->*Method)(argument.Bool);
            } else if constexpr (Shape::Kind == MethodArgument::Kind::Int) {
                (target->*Method)(argument.Int);
            } else if constexpr (Shape::Kind == MethodArgument::Kind::Float) {
                (target->*Method)(argument.Float);
            } else {
                (target->*Method)(argument.String);
            }
            return true;
        };
        AddMethod(typeid(T), std::move(method));
    }
    static const ComponentMethod* FindMethod(const ComponentType& type, std::string_view name);

    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    template <class T>
    static const ComponentType* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The registration of a component's exact run-time type; null when it is not registered.
    static const ComponentType* Of(const Component& component);
    // Every registration, in registration order.
    static std::vector<const ComponentType*> All();
    // Forgets every registration (tests).
    static void Clear();

private:
    static void Add(ComponentType type);
    static void AddMethod(const std::type_info& type, ComponentMethod method);
};

}  // namespace engine
