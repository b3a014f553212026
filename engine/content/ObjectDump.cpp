/*
 * Writes live objects as JSON by walking the transform hierarchy recursively. Each object becomes
 * a node holding its own settings, its pose, its components and its child nodes. One ContentWriter
 * is passed through the whole walk, so all values and references of a dump are written on the same
 * terms.
 */
#include "engine/content/ObjectDump.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentWriter.h"
#include "engine/content/TypeName.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

nlohmann::ordered_json DumpNode(const Object& object, ContentWriter& writer) {
    nlohmann::ordered_json node = nlohmann::ordered_json::object();
    node["name"] = object.Name();
    // Tag, layer and active flag appear only when they differ from "Untagged", 0 and true, so a
    // plain object without components or children yields just a name and a transform.
    if (object.Tag() != "Untagged") node["tag"] = object.Tag();
    if (object.Layer() != 0) node["layer"] = object.Layer();
    if (!object.ActiveSelf()) node["active"] = false;

    const Transform& transform = object.GetTransform();
    nlohmann::ordered_json pose = nlohmann::ordered_json::object();
    pose["position"] = writer.WriteValue(transform.LocalPosition());
    pose["euler"] = writer.WriteValue(transform.LocalEulerAngles());
    pose["scale"] = writer.WriteValue(transform.LocalScale());
    node["transform"] = std::move(pose);

    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const Component& component = *object.ComponentAt(i);
        if (component.IsDestroyed()) continue;
        const ComponentType* type = ComponentRegistry::Of(component);
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        // The ordered object keeps insertion order, so the type comes first in each entry.
        entry[ComponentRegistry::c_TypeKey] = type ? type->Name : TypeName(typeid(component));
        if (!component.Enabled()) entry[ComponentRegistry::c_EnabledKey] = false;
        // Merges the written fields into the entry beside type and enabled; a field with either
        // name would replace that value.
        if (type) entry.update(type->Write(component, writer));
        components.push_back(std::move(entry));
    }
    // Tested after the loop because destroyed components are skipped: an object with no others
    // gets no key at all.
    if (!components.empty()) node["components"] = std::move(components);

    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Transform* child : transform.Children())
        if (!child->GetObject().IsDestroyed()) children.push_back(DumpNode(child->GetObject(), writer));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

}  // namespace

nlohmann::ordered_json DumpObject(const Object& object) {
    // The object given here is the base for references, and it stays the same at every depth.
    ContentWriter writer(&object);
    return DumpNode(object, writer);
}

nlohmann::ordered_json DumpScene(const Scene& scene) {
    // Shared by all roots and made without a base object, as a scene has no single root.
    ContentWriter writer;
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const Transform* root : scene.Roots)
        if (!root->GetObject().IsDestroyed()) objects.push_back(DumpNode(root->GetObject(), writer));
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    file["objects"] = std::move(objects);
    return file;
}

}  // namespace engine
