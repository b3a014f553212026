#pragma once
// Course elements off the course, kept for reuse: streaming takes an element from here instead of
// instantiating its template, and gives back the element that fell behind the camera instead of destroying it,
// so a course streams without creating objects once the pool holds what the level uses.
//
// Elements are kept by kind: the element template and the section template its placeholders were built from.
// A free element is inactive under the pool's object, a root of its own that outlives the courses; elements
// still on a course when the course is destroyed go with it. Taking one resets it through its ReusableParts.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
class MeshFilter;
class Object;
class Transform;
class World;
}  // namespace engine
class PathElementScript;

class PathElementPool : public engine::Component {
public:
    using TemplateRef = std::shared_ptr<engine::Template>;

    // Elements the pools of the process have instantiated so far.
    static inline int ElementsMade = 0;

    // The world's pool, made on first use.
    static PathElementPool& Of(engine::World& world);

    // An element of that kind under `course`, active, reading like a fresh instance: a free one reset, else a
    // new one. Null (with an error logged) when the template cannot be instantiated or has no PathElementScript.
    PathElementScript* Take(const TemplateRef& element, const TemplateRef& section, engine::Transform& course);
    // Deactivates the element and keeps it for the next Take of its kind; one the pool did not make is destroyed.
    void Give(PathElementScript& element);
    // Makes elements of that kind under `course` and gives them to the pool until enough are free to span
    // `span` units, and `extra` more. The game's random stream is left as it was.
    void Warm(const TemplateRef& element, const TemplateRef& section, float span, int extra,
              engine::Transform& course);
    int FreeCount(const TemplateRef& element, const TemplateRef& section) const;

private:
    struct Kind {
        TemplateRef Element;
        TemplateRef Section;
        std::vector<engine::Handle<PathElementScript>> Free;
    };

    Kind* Find(const engine::Template* element, const engine::Template* section);
    Kind& FindOrAdd(const TemplateRef& element, const TemplateRef& section);
    PathElementScript* Make(const TemplateRef& element, const TemplateRef& section, engine::Transform& course);
    // Colliders built now, while the level starts, rather than on first use mid-play.
    void ReadyForFirstUse(const std::vector<PathElementScript*>& elements);
    // Uploads the meshes of a made element, its hidden pieces' too, so that none is first uploaded mid-play.
    void UploadMeshes(engine::Object& element);
    // Drops the free elements someone else destroyed.
    static void Compact(Kind& kind);

    // Held by pointer: a kind found stays put while elements are made.
    std::vector<std::unique_ptr<Kind>> m_Kinds;
    std::vector<engine::MeshFilter*> m_Filters;
};
