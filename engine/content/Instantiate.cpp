/*
 * Turns a Template or a live Object into new objects in a world. The public overloads lead to two
 * helpers, one per kind of source, where null position and rotation pointers mean that no pose was
 * given. The helpers check the arguments, then hand templates to Template::Build and live
 * hierarchies to HierarchyCopy. That class lists its sources, makes every copy while recording
 * which original it came from, and only then re-points the handles through those records.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/content/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <unordered_map>
#include <unordered_set>

namespace engine {
namespace {

// The parent must already be cleared if it was destroyed, so that its world is not chosen here.
World& WorldFor(Transform* parent) { return parent ? parent->GetObject().GetWorld() : World::Current(); }

Object* InstantiateTemplate(const Template& source, Transform* parent, const Vector3* position,
                            const Quaternion* rotation) {
    if (parent && parent->GetObject().IsDestroyed()) {
        Log::Error("{}: instantiated under a destroyed parent; placed at the scene root instead", source.Source());
        parent = nullptr;
    }
    if (source.IsScene()) {
        Log::Error("{}: is a scene; load it through the scene manager", source.Source());
        return nullptr;
    }
    return source.Build(WorldFor(parent), parent, position, rotation);
}

// Copies a live hierarchy. The source objects are listed before anything is made, so a copy placed inside
// its own original is not copied again.
class HierarchyCopy {
public:
    explicit HierarchyCopy(const Object& root) { Collect(root, -1); }

    // Call once per instance: m_Map keeps the first copy recorded for an original, so a second
    // call would point its handles at the first result.
    Object* Make(World& world, Transform* parent, const Vector3* position, const Quaternion* rotation) {
        std::vector<Object*> made;
        made.reserve(m_Sources.size());
        // The build stays open until the handles are re-pointed below; closing it earlier would
        // let new components wake with references into the original.
        world.BeginBuild();
        for (const Source& source : m_Sources) {
            const Object& original = *source.Object;
            // Parents come before their children in m_Sources, so made already holds the copy this
            // index names.
            Transform* under = source.Parent < 0 ? parent : &made[static_cast<size_t>(source.Parent)]->GetTransform();
            Object& copy = world.CreateObject(original.Name(), under);
            copy.SetTag(original.Tag());
            copy.SetLayer(original.Layer());
            const Transform& from = original.GetTransform();
            Transform& to = copy.GetTransform();
            // Without a parent the root's local pose is its world pose, so it is read from the
            // original's world pose. Scale is copied as local either way: a local scale of 1 under
            // a parent scaled by 2 stays 1.
            if (source.Parent < 0 && !parent) {
                to.SetLocalPosition(from.Position());
                to.SetLocalRotation(from.Rotation());
            } else {
                to.SetLocalPosition(from.LocalPosition());
                to.SetLocalRotation(from.LocalRotation());
            }
            to.SetLocalScale(from.LocalScale());
            if (source.Parent < 0) {
                // Runs after the copied pose, so a given world position or rotation replaces it;
                // only the root is affected.
                if (position) to.SetPosition(*position);
                if (rotation) to.SetRotation(*rotation);
            }
            // Objects and components share one map, since a handle may name either.
            m_Map.emplace(&original, &copy);
            CopyComponents(original, copy);
            if (!original.ActiveSelf()) copy.SetActive(false);
            made.push_back(&copy);
        }
        // A separate pass, because a component on the first object may refer to one on the last,
        // whose copy does not exist until the loop above ends.
        for (const auto& [type, component] : m_Copied) {
            HandleWalker walker(&HierarchyCopy::Redirect, this);
            type->WalkHandles(*component, walker);
        }
        world.EndBuild();
        return made.front();
    }

private:
    struct Source {
        // Qualified because the member itself is called Object.
        const engine::Object* Object;
        // Index into m_Sources of the parent's entry, -1 for the root.
        int Parent;
    };

    // Lists depth first. A root with children B and D, and C under B, gives root, B, C, D with
    // parents -1, 0, 1, 0. A destroyed child is skipped with everything below it.
    void Collect(const Object& object, int parent) {
        const int index = static_cast<int>(m_Sources.size());
        m_Sources.push_back({&object, parent});
        for (const Transform* child : object.GetTransform().Children())
            if (!child->GetObject().IsDestroyed()) Collect(child->GetObject(), index);
    }

    void CopyComponents(const Object& original, Object& copy) {
        for (size_t i = 0; i < original.ComponentCount(); ++i) {
            const Component& component = *original.ComponentAt(i);
            if (component.IsDestroyed()) continue;
            const ComponentType* type = ComponentRegistry::Of(component);
            if (!type) {
                // The insert succeeds once per type, which limits the warning to one per type in
                // each copy.
                if (m_Unregistered.insert(&typeid(component)).second)
                    Log::Warning("Copy of '{}': {} is not a registered component type and is left out",
                                 original.Name(), TypeName(typeid(component)));
                continue;
            }
            // Created by the registered type, not by a copy constructor; what type->Copy does not
            // carry over keeps the value it had after creation.
            Component& made = copy.AddComponent(type->Create());
            type->Copy(component, made);
            if (!component.Enabled()) made.SetEnabled(false);
            m_Map.emplace(&component, &made);
            m_Copied.emplace_back(type, &made);
        }
    }

    // The walker's callback. Null and anything outside the hierarchy have no entry and come back
    // unchanged, which the walker takes as nothing to do. A component that was left out has no
    // entry either, so references to it stay on the original.
    static Instance* Redirect(void* context, size_t, Instance* current) {
        const auto& map = static_cast<HierarchyCopy*>(context)->m_Map;
        const auto it = map.find(current);
        return it == map.end() ? current : it->second;
    }

    std::vector<Source> m_Sources;
    std::unordered_map<const Instance*, Instance*> m_Map;
    std::vector<std::pair<const ComponentType*, Component*>> m_Copied;
    std::unordered_set<const std::type_info*> m_Unregistered;
};

Object* InstantiateCopy(const Object& original, Transform* parent, const Vector3* position,
                        const Quaternion* rotation) {
    if (original.IsDestroyed()) {
        Log::Error("Instantiate: '{}' is destroyed; nothing to copy", original.Name());
        return nullptr;
    }
    if (parent && parent->GetObject().IsDestroyed()) {
        Log::Error("Copy of '{}': instantiated under a destroyed parent; placed at the scene root instead",
                   original.Name());
        parent = nullptr;
    }
    // The constructor finishes the source list before Make adds anything, which is what allows
    // parent to lie inside original.
    return HierarchyCopy(original).Make(original.GetWorld(), parent, position, rotation);
}

}  // namespace

Object* Instantiate(const Template& source, Transform* parent) {
    return InstantiateTemplate(source, parent, nullptr, nullptr);
}

Object* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateTemplate(source, parent, &position, &rotation);
}

Object* Instantiate(const std::shared_ptr<Template>& source, Transform* parent) {
    if (!source) {
        Log::Error("Instantiate: no template (it is missing or was refused)");
        return nullptr;
    }
    return InstantiateTemplate(*source, parent, nullptr, nullptr);
}

Object* Instantiate(const std::shared_ptr<Template>& source, const Vector3& position, const Quaternion& rotation,
                    Transform* parent) {
    if (!source) {
        Log::Error("Instantiate: no template (it is missing or was refused)");
        return nullptr;
    }
    return InstantiateTemplate(*source, parent, &position, &rotation);
}

Object* Instantiate(const Object& original, Transform* parent) {
    return InstantiateCopy(original, parent, nullptr, nullptr);
}

Object* Instantiate(const Object& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return InstantiateCopy(original, parent, &position, &rotation);
}

}  // namespace engine
