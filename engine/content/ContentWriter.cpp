/*
 * Writes a reference to an object or component as JSON, climbing from the object through its
 * parents and joining the names into a path.
 */
#include "engine/content/ContentWriter.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/TypeName.h"
#include "engine/core/Object.h"

#include <algorithm>

namespace engine {
namespace {

// Reverses the caller's list in place, since the climb gathers names from the leaf up.
std::string JoinPath(std::vector<const std::string*>& reversedNames) {
    std::reverse(reversedNames.begin(), reversedNames.end());
    std::string path;
    for (const std::string* name : reversedNames) {
        if (!path.empty()) path += '/';
        path += *name;
    }
    return path;
}

}  // namespace

nlohmann::ordered_json ContentWriter::WriteReference(const Instance* target) const {
    if (!target) return nullptr;
    const Component* component = nullptr;
    const Object* object = dynamic_cast<const Object*>(target);
    if (!object) {
        component = dynamic_cast<const Component*>(target);
        if (!component) return nullptr;
        object = &component->GetObject();
    }
    std::vector<const std::string*> names;
    // With no top, every path counts as inside and runs from the root object.
    bool inside = m_Top == nullptr;
    for (const Object* o = object; o; o = o->Parent()) {
        // The top's own name is left out: Blade under Body under the top gives "Body/Blade", the
        // top itself "".
        if (o == m_Top) {
            inside = true;
            break;
        }
        names.push_back(&o->Name());
    }
    nlohmann::ordered_json reference = nlohmann::ordered_json::object();
    reference[inside ? "ref" : "outside"] = JoinPath(names);
    if (component) {
        const ComponentType* type = ComponentRegistry::Of(*component);
        // An unregistered type is written by its C++ name.
        reference["component"] = type ? type->Name : TypeName(typeid(*component));
    }
    return reference;
}

}  // namespace engine
