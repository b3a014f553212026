#pragma once
// Debug dumps of live objects: the hierarchy with every registered component's fields, in the template format
// (docs/content-format.md), so a dump of an object reads back as a template.

#include <nlohmann/json.hpp>

namespace engine {

class Object;
struct Scene;

// One object and everything below it. Inactive objects are included; components of unregistered types are
// listed with their C++ type under "type" and no fields. References are relative to `object`.
nlohmann::ordered_json DumpObject(const Object& object);
// Every root of a scene, as a scene file ({"objects": [...]}).
nlohmann::ordered_json DumpScene(const Scene& scene);

}  // namespace engine
