#pragma once
// The visitor that writes objects back as content JSON (debug dumps): JsonBinding's writer plus resources
// (written as their path) and references (written as {"ref": "path", "component": "Type"} relative to the
// object being dumped, so a dump reads back as a template). A reference that leads outside the dumped
// hierarchy is written as {"outside": "Scene root/path"}, which a template cannot hold.

#include "engine/content/Resources.h"
#include "engine/core/Handle.h"
#include "engine/storage/JsonBinding.h"

#include <memory>

namespace engine {

class Object;

class ContentWriter final : public BasicJsonWriter<ContentWriter> {
public:
    // References are written relative to `top`; with no top, relative to the scene (the first segment is a
    // root object's name).
    explicit ContentWriter(const Object* top = nullptr) : m_Top(top) {}

    using BasicJsonWriter::WriteValue;

    template <class T>
    nlohmann::ordered_json WriteValue(const Handle<T>& handle) {
        return WriteReference(InstanceRegistry::Resolve(handle.Slot(), handle.Generation()));
    }

    template <class T>
    nlohmann::ordered_json WriteValue(const std::shared_ptr<T>& resource) {
        if (!resource) return nullptr;
        const std::string& path = Resources::PathOf(resource.get());
        return path.empty() ? nlohmann::ordered_json("(made at run time)") : nlohmann::ordered_json(path);
    }

    nlohmann::ordered_json WriteReference(const Instance* target) const;

private:
    const Object* m_Top;
};

}  // namespace engine
