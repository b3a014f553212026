#pragma once
// An object hierarchy read from JSON, ready to be instantiated many times (see docs/content-format.md):
//
//     {"name": "Chisel", "transform": {"position": [0, 1, 0]},
//      "components": [{"type": "Spinner", "Speed": 90, "Target": {"ref": "Blade"}}],
//      "children": [{"name": "Blade", "components": [{"type": "SphereCollider", "Radius": 0.2}]}]}
//
// A scene file has the same objects under "objects": {"objects": [{...}, {...}]}.
//
// Everything is checked when the file is read: component types, fields, value types, resources (loaded
// then) and references (resolved to objects of the template). A file with any error is refused as a whole:
// every problem is logged, naming the file and field path, and no template is made. A component's fields are
// read once into a prototype component; instantiating copies the prototype's fields into fresh components
// and points their references at the new objects.

#include "engine/content/ResourceIndex.h"
#include "engine/core/Types.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Component;
class Object;
class Transform;
class World;
struct ComponentType;

class Template {
public:
    // A handle field of a component (the `Ordinal`-th one a HandleWalker meets) pointing at node `Node`, or at
    // component `Component` of that node (-1: the object itself).
    struct Reference {
        size_t Ordinal = 0;
        int Node = 0;
        int Component = -1;
    };
    struct ComponentEntry {
        const ComponentType* Type = nullptr;
        std::shared_ptr<const engine::Component> Prototype;  // shared with the templates nesting this one
        bool Enabled = true;
        std::vector<Reference> References;  // sorted by ordinal
    };
    struct Node {
        std::string Name = "Object";
        std::string Tag = "Untagged";
        int Layer = 0;
        bool Active = true;
        Vector3 Position{0.0f};
        Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::optional<Vector3> Euler;  // kept as written, so the object reads back the same angles
        Vector3 Scale{1.0f};
        int Parent = -1;               // index into Nodes(); parents come before their children
        std::vector<ComponentEntry> Components;
    };

    // Reads a template or scene. `source` names the file in messages ("Templates/Chisel.json") and gives an
    // unnamed root its name (the file's stem). Null when there is any error; every error is logged and, when
    // `errors` is given, appended to it as "<source>: <path>: <problem>".
    static std::shared_ptr<Template> Parse(const nlohmann::json& json, const std::string& source,
                                           std::vector<std::string>* errors = nullptr);
    // Reads a content file (what Resources::Load<Template> does, without the cache), then runs the load checks.
    static std::shared_ptr<Template> Load(const ResourceFile& file, std::vector<std::string>* errors = nullptr);

    // What a load check found: where (a path as the reader's own messages give it, "Straight/Section/
    // SectionMarkerScript.Lenght") and what is wrong.
    struct LoadProblem {
        std::string Path;
        std::string Message;
    };
    // A check of a whole content file, for what no single field can tell (a course element's wood must reach
    // its end marker). Load runs every check on a file that read without an error; a problem refuses the file
    // like any other error. Templates built in code (Parse) are not checked. Adding a check again is harmless.
    using LoadCheck = void (*)(const Template&, std::vector<LoadProblem>&);
    static void AddLoadCheck(LoadCheck check);
    // The object path of a node from the file's top ("Straight/Section"), as load messages name it.
    std::string PathOf(size_t node) const;

    const std::string& Source() const { return m_Source; }
    // A scene has any number of root objects; a template has exactly one.
    bool IsScene() const { return m_IsScene; }
    const std::vector<Node>& Nodes() const { return m_Nodes; }
    size_t RootCount() const;
    // The root object's name; empty for a scene.
    const std::string& Name() const;

    // Puts the root's local pose (position, rotation, scale) back on `transform`: a reused instance stands as a
    // new one would.
    void ApplyRootPose(Transform& transform) const;

    // Creates the objects in `world`. The roots go under `parent`, their template pose read as local to it,
    // or become roots of the active scene; `position` / `rotation`, when given, place the roots in world space
    // instead. Awake and OnEnable are held back until every object exists and every reference is set. Returns
    // the first root (null for an empty scene) and appends every root to `roots`.
    Object* Build(World& world, Transform* parent = nullptr, const Vector3* position = nullptr,
                  const Quaternion* rotation = nullptr, std::vector<Object*>* roots = nullptr) const;

private:
    friend class TemplateParser;

    std::string m_Source;
    bool m_IsScene = false;
    std::vector<Node> m_Nodes;
    std::vector<size_t> m_FirstComponent;  // per node: index of its first component among all of them
    size_t m_ComponentCount = 0;
};

}  // namespace engine
