/*
 * Turns JSON object trees into templates and builds world objects from them. Parsing flattens the
 * tree depth first into one node list in which a parent comes before its children; FindNode,
 * PathOf and Build rely on that order. References between objects are collected while components
 * are read and turned into node and component indices once the whole file is known. A single error
 * refuses the file, but parsing goes on to gather the others. Build makes two passes, first
 * creating objects and components, then pointing the new components' handles at the new objects.
 */
#include "engine/content/Template.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentReader.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A key missing from this list is reported as an error, so a new object key has to be added here
// as well as read in ParseNode.
constexpr std::string_view c_NodeKeys[] = {"name", "tag", "layer", "active", "transform", "components", "children",
                                           "template"};
constexpr std::string_view c_TransformKeys[] = {"position", "euler", "rotation", "scale"};

template <size_t N>
bool IsOneOf(std::string_view key, const std::string_view (&keys)[N]) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// A root has no parent path, so its name stands alone: "" and "Chisel" give "Chisel", then
// "Chisel" and "Blade" give "Chisel/Blade".
std::string JoinPath(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The list is created on the first call, so a check can be added during static initialisation
// whatever order the source files are initialised in.
std::vector<Template::LoadCheck>& LoadChecks() {
    static std::vector<Template::LoadCheck> checks;
    return checks;
}

void LogRefusal(const std::string& source, size_t count) {
    Log::Error("{}: refused ({} error{})", source, count, count == 1 ? "" : "s");
}

}  // namespace

// Reads one file into a Template; collects every error rather than stopping at the first.
class TemplateParser {
public:
    // Both arguments are kept by reference and must outlive the parser.
    TemplateParser(Template& result, const std::string& source) : m_Result(result), m_Source(source) {}

    // An "objects" key makes the file a scene, whose roots default to the name "Object". Otherwise
    // the whole file is one root named after the file: "Templates/Chisel.json" gives "Chisel".
    // References are resolved last because a component may name an object that appears later in
    // the file.
    void ParseFile(const nlohmann::json& json) {
        if (json.is_object() && json.contains("objects")) {
            m_Result.m_IsScene = true;
            for (const auto& [key, value] : json.items())
                if (key != "objects") Error(key, "unknown key of a scene");
            const nlohmann::json& objects = json["objects"];
            if (!objects.is_array()) return Error("objects", "expected array");
            for (const nlohmann::json& object : objects) ParseNode(object, -1, {}, "Object");
        } else {
            ParseNode(json, -1, {}, std::string(Resources::NameOf(StemOf(m_Source))));
        }
        ResolveReferences();
    }

    std::vector<std::string>& Errors() { return m_Errors; }

private:
    // Remembers a component by node and position, not by pointer, because both vectors can
    // reallocate while the rest of the file is parsed.
    struct PendingOwner {
        int Node;
        size_t Component;
        std::vector<PendingReference> References;
    };

    // A dot before the last slash belongs to a folder name. In "Templates/Chisel.json" the slash
    // is at 9 and the dot at 16, so the first 16 characters are kept; "v1.2/Chisel" comes back
    // whole.
    static std::string_view StemOf(std::string_view source) {
        const size_t dot = source.rfind('.');
        const size_t slash = source.rfind('/');
        if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return source;
        return source.substr(0, dot);
    }

    void Error(std::string_view path, std::string_view message) {
        std::string text = path.empty() ? fmt::format("{}: {}", m_Source, message)
                                        : fmt::format("{}: {}: {}", m_Source, path, message);
        Log::Error("{}", text);
        m_Errors.push_back(std::move(text));
    }

    // Hands over m_Errors, so what the reader reports counts towards the refusal in Parse just
    // like a call to Error.
    ContentReader Reader(std::string_view context) {
        return ContentReader(m_Source, context, ReadStrictness::Template, &m_Errors);
    }

    // Appends this object and then, recursively, its children. The name is settled first because
    // error messages use the path built from it. With a nested template the node starts as a copy
    // of that template's root, and the keys present here are read over it, so an absent "tag" or
    // "layer" keeps the nested value.
    void ParseNode(const nlohmann::json& json, int parent, const std::string& parentPath,
                   const std::string& defaultName) {
        if (!json.is_object()) return Error(JoinPath(parentPath, "?"), "expected an object");

        // A nested template's root keeps its own name unless this object gives one.
        const auto nested = json.find("template");
        std::shared_ptr<Template> nestedTemplate;
        std::string name = defaultName;
        bool nestedFailed = false;
        if (nested != json.end()) {
            nestedTemplate = LoadNested(*nested, JoinPath(parentPath, defaultName) + ".template");
            nestedFailed = !nestedTemplate;
            if (nestedTemplate) name = nestedTemplate->Name();
        }
        if (const auto it = json.find("name"); it != json.end()) {
            if (it->is_string())
                name = it->get<std::string>();
            else
                Error(JoinPath(parentPath, defaultName) + ".name", "expected string");
        }
        const std::string path = JoinPath(parentPath, name);
        ContentReader reader = Reader(path);
        // Runs before the early return below, so misspelt keys are reported even when the nested
        // template could not be loaded.
        for (const auto& [key, value] : json.items()) {
            if (IsOneOf(key, c_NodeKeys)) continue;
            const auto scope = reader.EnterField(key);
            reader.Fail("unknown key of an object");
        }
        // The failure is already in m_Errors and the file will be refused, so leaving out this
        // node and its children loses nothing but their own messages.
        if (nestedFailed) return;

        // Taken before anything is appended. It is the index of the new node in both cases, since
        // a nested template's root is its first node.
        const int index = static_cast<int>(m_Result.m_Nodes.size());
        if (nestedTemplate)
            AddNested(*nestedTemplate, parent);
        else
            m_Result.m_Nodes.emplace_back().Parent = parent;
        // Nodes may move while children are added; reach this one by index.
        auto node = [&]() -> Template::Node& { return m_Result.m_Nodes[static_cast<size_t>(index)]; };
        node().Name = name;

        if (const auto it = json.find("tag"); it != json.end()) {
            const auto scope = reader.EnterField("tag");
            reader.ReadValue(*it, node().Tag);
        }
        if (const auto it = json.find("layer"); it != json.end()) {
            const auto scope = reader.EnterField("layer");
            // Read into a local first, so a number outside the range never reaches the node.
            int layer = 0;
            if (reader.ReadValue(*it, layer)) {
                if (layer < 0 || layer > 31)
                    reader.Fail(fmt::format("layer {} is outside 0..31", layer));
                else
                    node().Layer = layer;
            }
        }
        if (const auto it = json.find("active"); it != json.end()) {
            const auto scope = reader.EnterField("active");
            reader.ReadValue(*it, node().Active);
        }
        if (const auto it = json.find("transform"); it != json.end()) {
            const auto scope = reader.EnterField("transform");
            // Passing the reference on is fine here because ParseTransform adds no nodes.
            ParseTransform(*it, node(), reader);
        }
        if (const auto it = json.find("components"); it != json.end()) {
            if (!it->is_array()) {
                const auto scope = reader.EnterField("components");
                reader.Fail("expected array");
            } else {
                // These go after the components a nested template brought along. The position
                // passed for messages counts within this JSON array, not within the node's full
                // list.
                for (size_t i = 0; i < it->size(); ++i) ParseComponent((*it)[i], index, path, i);
            }
        }
        if (const auto it = json.find("children"); it != json.end()) {
            if (!it->is_array()) {
                const auto scope = reader.EnterField("children");
                reader.Fail("expected array");
            } else {
                for (const nlohmann::json& child : *it) ParseNode(child, index, path, "Object");
            }
        }
    }

    void ParseTransform(const nlohmann::json& json, Template::Node& node, ContentReader& reader) {
        if (!json.is_object()) {
            reader.Fail("expected object");
            return;
        }
        for (const auto& [key, value] : json.items()) {
            if (IsOneOf(key, c_TransformKeys)) continue;
            const auto scope = reader.EnterField(key);
            reader.Fail("unknown key of a transform");
        }
        if (const auto it = json.find("position"); it != json.end()) {
            const auto scope = reader.EnterField("position");
            reader.ReadValue(*it, node.Position);
        }
        if (const auto it = json.find("scale"); it != json.end()) {
            const auto scope = reader.EnterField("scale");
            reader.ReadValue(*it, node.Scale);
        }
        const auto euler = json.find("euler");
        const auto rotation = json.find("rotation");
        // The two are alternatives for one value, so a file giving both is refused instead of one
        // silently winning.
        if (euler != json.end() && rotation != json.end()) {
            reader.Fail("give either euler or rotation, not both");
        } else if (euler != json.end()) {
            const auto scope = reader.EnterField("euler");
            Vector3 angles{0.0f};
            if (reader.ReadValue(*euler, angles)) node.Euler = angles;
        } else if (rotation != json.end()) {
            const auto scope = reader.EnterField("rotation");
            Quaternion q{1.0f, 0.0f, 0.0f, 0.0f};
            if (reader.ReadValue(*rotation, q)) {
                const float length = glm::length(q);
                // Written as a negated comparison so that a NaN length, for which each comparison
                // is false, is refused too; infinity needs the second test. A quaternion of length
                // 2 passes and is stored divided by 2.
                if (!(length > 1e-6f) || !std::isfinite(length))
                    reader.Fail("a rotation needs a non-zero quaternion [x, y, z, w]");
                else
                    node.Rotation = q / length;
                // The node may carry Euler angles copied from a nested template. ApplyPose prefers
                // those when they are set, so without the reset the rotation given here would have
                // no effect.
                node.Euler.reset();
            }
        }
    }

    // Uses TryLoad so that a missing path is reported once, by Error, with the file and place that
    // named it. Exists then separates a key that is absent from one that is present but gave no
    // template, which includes a template that nests itself through others.
    std::shared_ptr<Template> LoadNested(const nlohmann::json& value, const std::string& where) {
        if (!value.is_string()) {
            Error(where, "expected a template path");
            return nullptr;
        }
        const std::string& path = value.get_ref<const std::string&>();
        std::shared_ptr<Template> nested = Resources::TryLoad<Template>(path);
        if (!nested) {
            Error(where, Resources::Exists(path) ? fmt::format("template '{}' could not be loaded", path)
                                                 : fmt::format("missing template '{}'", path));
            return nullptr;
        }
        // A scene may hold several roots or none, so it cannot take the place of one object.
        if (nested->IsScene()) {
            Error(where, fmt::format("'{}' is a scene, not a template", path));
            return nullptr;
        }
        return nested;
    }

    // Copies a nested template's objects in place; its references move along with them.
    void AddNested(const Template& nested, int parent) {
        const int offset = static_cast<int>(m_Result.m_Nodes.size());
        for (const Template::Node& source : nested.m_Nodes) {
            Template::Node& copy = m_Result.m_Nodes.emplace_back(source);
            // With 3 nodes already present, a nested root at 0 lands at 3 and takes the parent
            // passed in; its child with parent 0 gets 0 + 3 = 3. A reference to nested node 1
            // likewise becomes 4. The component index inside a reference stays valid because later
            // components are added behind the copied ones.
            copy.Parent = source.Parent < 0 ? parent : source.Parent + offset;
            for (Template::ComponentEntry& entry : copy.Components)
                for (Template::Reference& reference : entry.References) reference.Node += offset;
        }
    }

    // Creates a prototype of the named type and reads the JSON into it, so Build can later copy it
    // into each new component. Reference fields cannot be resolved yet; the reader gathers them in
    // owner.References, and they wait in m_Owners for ResolveReferences.
    void ParseComponent(const nlohmann::json& json, int node, const std::string& objectPath, size_t position) {
        const std::string where = fmt::format("{}.components[{}]", objectPath, position);
        if (!json.is_object()) return Error(where, "expected object");
        const auto typeKey = json.find(ComponentRegistry::c_TypeKey);
        if (typeKey == json.end() || !typeKey->is_string())
            return Error(where, R"(a component needs "type": "TypeName")");
        const std::string& typeName = typeKey->get_ref<const std::string&>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        const std::string path = objectPath + "/" + typeName;
        if (!type) return Error(path, fmt::format("unknown component type '{}'", typeName));

        PendingOwner owner{node, 0, {}};
        ContentReader reader(m_Source, path, ReadStrictness::Template, &m_Errors, &owner.References);
        std::unique_ptr<Component> prototype = type->Create();
        type->Read(*prototype, json, reader);
        Template::ComponentEntry entry;
        entry.Type = type;
        if (const auto enabled = json.find(ComponentRegistry::c_EnabledKey); enabled != json.end()) {
            const auto scope = reader.EnterField(ComponentRegistry::c_EnabledKey);
            reader.ReadValue(*enabled, entry.Enabled);
        }
        entry.Prototype = std::move(prototype);
        auto& components = m_Result.m_Nodes[static_cast<size_t>(node)].Components;
        // The size before the push is the index the entry will get. It tells apart two components
        // of the same type on one object.
        owner.Component = components.size();
        components.push_back(std::move(entry));
        if (!owner.References.empty()) m_Owners.push_back(std::move(owner));
    }

    // The node at `path` below the template's top: the root for a template (where "" is the root itself), the
    // scene for a scene (where the first segment names a root object). -1 when there is none.
    int FindNode(std::string_view path) const {
        const auto& nodes = m_Result.m_Nodes;
        // In a template the root's own name is not part of the path: in "Chisel" with a child
        // "Blade", the path is "Blade". In a scene the walk starts at -1, the parent index of the
        // roots, so the first segment picks a root.
        int current = m_Result.m_IsScene ? -1 : 0;
        if (nodes.empty() || (m_Result.m_IsScene && path.empty())) return -1;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string_view segment = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            int found = -1;
            // Children are stored behind their parent, so the search can begin right after it.
            // Among siblings with the same name the first in file order is taken.
            for (size_t i = static_cast<size_t>(current + 1); i < nodes.size(); ++i) {
                if (nodes[i].Parent == current && nodes[i].Name == segment) {
                    found = static_cast<int>(i);
                    break;
                }
            }
            if (found < 0) return -1;
            current = found;
        }
        return current;
    }

    // Turns each pending reference into a node index and, unless it wants the object itself, a
    // component index. A failed one is reported and skipped, so the remaining ones are still
    // checked.
    void ResolveReferences() {
        for (PendingOwner& owner : m_Owners) {
            std::vector<Template::Reference> resolved;
            for (const PendingReference& pending : owner.References) {
                const int target = FindNode(pending.Target);
                if (target < 0) {
                    Error(pending.FieldPath, fmt::format("no object '{}' in this {}", pending.Target,
                                                         m_Result.m_IsScene ? "scene" : "template"));
                    continue;
                }
                // A component index of -1 stands for the object itself, which is how Redirect
                // reads it.
                Template::Reference reference{pending.Ordinal, target, -1};
                if (pending.WantsObject) {
                    if (!pending.Component.empty())
                        Error(pending.FieldPath, "a reference to an object names no component");
                    else
                        resolved.push_back(reference);
                    continue;
                }
                const auto& candidates = m_Result.m_Nodes[static_cast<size_t>(target)].Components;
                bool nameSeen = false;
                // Takes the first component that has the requested name, if one was given, and
                // that the field accepts. nameSeen keeps two errors apart: the named component is
                // there but of the wrong type, or it is not there.
                for (size_t i = 0; i < candidates.size() && reference.Component < 0; ++i) {
                    if (!pending.Component.empty() && candidates[i].Type->Name != pending.Component) continue;
                    nameSeen = true;
                    // Prototypes have the run-time type the instances will have.
                    auto* prototype = const_cast<Component*>(candidates[i].Prototype.get());
                    if (pending.Accepts(prototype)) reference.Component = static_cast<int>(i);
                }
                if (reference.Component >= 0) {
                    resolved.push_back(reference);
                } else if (nameSeen && !pending.Component.empty()) {
                    Error(pending.FieldPath, fmt::format("{} on '{}' is not a {}", pending.Component, pending.Target,
                                                         pending.TypeName));
                } else {
                    Error(pending.FieldPath,
                          fmt::format("no {} on '{}'",
                                      pending.Component.empty() ? pending.TypeName : pending.Component, pending.Target));
                }
            }
            // Redirect finds references by binary search on Ordinal, so the list has to be in that
            // order.
            std::sort(resolved.begin(), resolved.end(),
                      [](const Template::Reference& a, const Template::Reference& b) { return a.Ordinal < b.Ordinal; });
            auto& entry = m_Result.m_Nodes[static_cast<size_t>(owner.Node)].Components[owner.Component];
            entry.References = std::move(resolved);
        }
    }

    Template& m_Result;
    const std::string& m_Source;
    std::vector<std::string> m_Errors;
    std::vector<PendingOwner> m_Owners;
};

// Returns null when a single error was found, after adding what was found to the caller's list.
// The load checks are not run here but in Load.
std::shared_ptr<Template> Template::Parse(const nlohmann::json& json, const std::string& source,
                                          std::vector<std::string>* errors) {
    auto result = std::make_shared<Template>();
    result->m_Source = source;
    TemplateParser parser(*result, source);
    parser.ParseFile(json);
    std::vector<std::string>& found = parser.Errors();
    if (!found.empty()) {
        LogRefusal(source, found.size());
        if (errors) errors->insert(errors->end(), found.begin(), found.end());
        return nullptr;
    }
    // Running totals that let Build keep the components in one flat list. Nodes with 2, 0 and 3
    // components start at 0, 2 and 2, with 5 in total, so component 1 of the last node is at 2 + 1
    // = 3.
    size_t count = 0;
    for (const Node& node : result->m_Nodes) {
        result->m_FirstComponent.push_back(count);
        count += node.Components.size();
    }
    result->m_ComponentCount = count;
    return result;
}

// Parses the file and then runs the registered checks on the finished template. The checks all run
// before the result is refused, so one load reports the problems of each of them.
std::shared_ptr<Template> Template::Load(const ResourceFile& file, std::vector<std::string>* errors) {
    std::optional<nlohmann::json> json = Resources::LoadJson(file);
    if (!json) {
        if (errors) errors->push_back(fmt::format("{}: not valid JSON", file.FileName()));
        return nullptr;
    }
    std::shared_ptr<Template> result = Parse(*json, file.FileName(), errors);
    if (!result) return nullptr;
    std::vector<LoadProblem> problems;
    for (LoadCheck check : LoadChecks()) check(*result, problems);
    if (problems.empty()) return result;
    for (const LoadProblem& problem : problems) {
        std::string text = fmt::format("{}: {}: {}", result->m_Source, problem.Path, problem.Message);
        Log::Error("{}", text);
        if (errors) errors->push_back(std::move(text));
    }
    LogRefusal(result->m_Source, problems.size());
    return nullptr;
}

// Null and repeated checks are ignored. A check applies to later loads; templates already in the
// resource cache are not looked at again.
void Template::AddLoadCheck(LoadCheck check) {
    std::vector<LoadCheck>& checks = LoadChecks();
    if (check && std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

// Starts with the root's name, unlike the paths FindNode takes within a template. The recursion
// ends because a parent's index is smaller than its child's; an index past the end gives an empty
// string.
std::string Template::PathOf(size_t node) const {
    if (node >= m_Nodes.size()) return {};
    const Node& own = m_Nodes[node];
    return own.Parent < 0 ? own.Name : JoinPath(PathOf(static_cast<size_t>(own.Parent)), own.Name);
}

size_t Template::RootCount() const {
    return static_cast<size_t>(
        std::count_if(m_Nodes.begin(), m_Nodes.end(), [](const Node& node) { return node.Parent < 0; }));
}

// Empty for a scene, which has no single root to take a name from.
const std::string& Template::Name() const {
    static const std::string none;
    return m_IsScene || m_Nodes.empty() ? none : m_Nodes.front().Name;
}

namespace {

// Points the handles of one new component at the new objects, by the ordinals the template recorded.
struct ReferencePatch {
    // These point at locals of Build and at the template's own lists, so a patch is usable only
    // during the walk it was made for.
    const std::vector<Template::Reference>* References;
    const std::vector<Object*>* Objects;
    const std::vector<Component*>* Components;
    const std::vector<size_t>* FirstComponent;

    // Called with the ordinal of a handle in the component. The ordinals counted in this walk must
    // match those recorded when the prototype was read, or the wrong handle would be redirected. A
    // handle without a recorded reference keeps its current value.
    static Instance* Redirect(void* context, size_t ordinal, Instance* current) {
        const auto& self = *static_cast<ReferencePatch*>(context);
        const auto& references = *self.References;
        const auto it = std::lower_bound(references.begin(), references.end(), ordinal,
                                         [](const Template::Reference& r, size_t o) { return r.Ordinal < o; });
        if (it == references.end() || it->Ordinal != ordinal) return current;
        const auto node = static_cast<size_t>(it->Node);
        if (it->Component < 0) return (*self.Objects)[node];
        return (*self.Components)[(*self.FirstComponent)[node] + static_cast<size_t>(it->Component)];
    }
};

// Euler angles win over the quaternion when they are set, so a node's Rotation has no effect while
// Euler holds a value.
void ApplyPose(const Template::Node& node, Transform& transform) {
    transform.SetLocalPosition(node.Position);
    if (node.Euler)
        transform.SetLocalEulerAngles(*node.Euler);
    else
        transform.SetLocalRotation(node.Rotation);
    transform.SetLocalScale(node.Scale);
}

}  // namespace

void Template::ApplyRootPose(Transform& transform) const {
    if (!m_IsScene && !m_Nodes.empty()) ApplyPose(m_Nodes.front(), transform);
}

// Creates the objects in node order, so objects[n] belongs to m_Nodes[n] and a parent already
// exists when its child needs it. A given position or rotation replaces that of each root, while
// null keeps the one from the file.
Object* Template::Build(World& world, Transform* parent, const Vector3* position, const Quaternion* rotation,
                        std::vector<Object*>* roots) const {
    std::vector<Object*> objects;
    objects.reserve(m_Nodes.size());
    std::vector<Component*> components;
    components.reserve(m_ComponentCount);

    world.BeginBuild();
    for (const Node& node : m_Nodes) {
        Transform* under = node.Parent < 0 ? parent : &objects[static_cast<size_t>(node.Parent)]->GetTransform();
        Object& object = world.CreateObject(node.Name, under);
        if (node.Tag != "Untagged") object.SetTag(node.Tag);
        object.SetLayer(node.Layer);
        Transform& transform = object.GetTransform();
        ApplyPose(node, transform);
        if (node.Parent < 0) {
            // Comes after ApplyPose, which would otherwise overwrite it. The root's scale still
            // comes from the template.
            if (position) transform.SetPosition(*position);
            if (rotation) transform.SetRotation(*rotation);
            if (roots) roots->push_back(&object);
        }
        for (const ComponentEntry& entry : node.Components) {
            Component& component = object.AddComponent(entry.Type->Create());
            entry.Type->Copy(*entry.Prototype, component);
            if (!entry.Enabled) component.SetEnabled(false);
            // Pushed in node and entry order, the same order m_FirstComponent was counted in; the
            // lookups below and in Redirect depend on it.
            components.push_back(&component);
        }
        if (!node.Active) object.SetActive(false);
        objects.push_back(&object);
    }
    // A separate pass, because a reference may lead to a node that comes later in the list and had
    // no object yet during the first one.
    for (size_t n = 0; n < m_Nodes.size(); ++n) {
        const auto& entries = m_Nodes[n].Components;
        for (size_t c = 0; c < entries.size(); ++c) {
            if (entries[c].References.empty()) continue;
            ReferencePatch patch{&entries[c].References, &objects, &components, &m_FirstComponent};
            HandleWalker walker(&ReferencePatch::Redirect, &patch);
            entries[c].Type->WalkHandles(*components[m_FirstComponent[n] + c], walker);
        }
    }
    // Comes after the patching, so the new components' handles already lead to the new objects
    // when the build is closed.
    world.EndBuild();

    // A scene with several roots returns the first; the others are available through the roots
    // list. An empty scene gives null.
    for (size_t n = 0; n < m_Nodes.size(); ++n)
        if (m_Nodes[n].Parent < 0) return objects[n];
    return nullptr;
}

}  // namespace engine
