/*
 * Hands out course elements and takes them back, building a new one only when no live free one of
 * the kind is left. Take and Warm both build through Make, which stamps the element with its two
 * source templates; Give reads those stamps to find the list the element goes back to. Warm fills
 * a list ahead of play by making a batch, syncing its colliders and passing each element through
 * Give. Free lists hold handles, so an element destroyed elsewhere leaves an empty entry that Take
 * skips and Compact removes.
 */
#include "game/course/PathElementPool.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderDevice.h"
#include "game/course/PathElementScript.h"

#include <algorithm>
#include <cmath>

namespace {

// Room for the free elements of a kind, so that giving one back never grows the list.
constexpr size_t c_ReservedFree = 16;
// However short an element, warming never makes more than this many of one kind.
constexpr int c_MaxWarmed = 32;

engine::Handle<PathElementPool> s_Pool;

}  // namespace

PathElementPool& PathElementPool::Of(engine::World& world) {
    // The kept pool serves only the world it lives in; for another world a new pool is made and
    // takes its place here.
    if (PathElementPool* kept = s_Pool.Get(); kept && &kept->GetWorld() == &world) return *kept;
    PathElementPool& pool = world.CreateObject("PathElementPool").AddComponent<PathElementPool>();
    s_Pool = &pool;
    return pool;
}

// Templates are matched by identity, not by content. A null section template is a valid half of
// the key, so such elements form a kind of their own.
PathElementPool::Kind* PathElementPool::Find(const engine::Template* element, const engine::Template* section) {
    for (const std::unique_ptr<Kind>& kind : m_Kinds)
        if (kind->Element.get() == element && kind->Section.get() == section) return kind.get();
    return nullptr;
}

PathElementPool::Kind& PathElementPool::FindOrAdd(const TemplateRef& element, const TemplateRef& section) {
    if (Kind* kind = Find(element.get(), section.get())) return *kind;
    Kind& kind = *m_Kinds.emplace_back(std::make_unique<Kind>(Kind{element, section, {}}));
    kind.Free.reserve(c_ReservedFree);
    return kind;
}

void PathElementPool::Compact(Kind& kind) {
    std::erase_if(kind.Free, [](const engine::Handle<PathElementScript>& e) { return e.IsNone(); });
}

PathElementScript* PathElementPool::Make(const TemplateRef& element, const TemplateRef& section,
                                         engine::Transform& course) {
    engine::Object* made = engine::Instantiate(element, &course);
    if (!made) return nullptr;
    made->SetName(element->Name());
    auto* script = made->GetComponent<PathElementScript>();
    if (!script) {
        engine::Log::Error("Course element '{}' has no PathElementScript at its root", element->Source());
        GetWorld().Destroy(made);
        return nullptr;
    }
    // The order matters: the sections built from placeholders must exist before PrepareForPool
    // collects the reusable parts and before UploadMeshes looks for meshes, or they would be
    // missed by both.
    script->ReplaceMarkers(section);
    script->SourceTemplate = element;
    script->SourceSectionTemplate = section;
    script->PrepareForPool();
    UploadMeshes(*made);
    ++ElementsMade;
    return script;
}

void PathElementPool::UploadMeshes(engine::Object& element) {
    // Every element made, warmed or made in play when the pool ran short: the pieces it keeps hidden (spare
    // branches, broken copies) are drawn first in a later use, maybe mid-fever, and a first upload allocates.
    engine::RenderDevice* device = engine::RenderDevice::Active();
    if (!device) return;
    m_Filters.clear();
    element.GetComponentsInChildren(m_Filters, true);
    for (const engine::MeshFilter* filter : m_Filters)
        if (filter->SharedMesh) device->PrepareMesh(*filter->SharedMesh);
}

PathElementScript* PathElementPool::Take(const TemplateRef& element, const TemplateRef& section,
                                         engine::Transform& course) {
    if (!element) return nullptr;
    if (Kind* kind = Find(element.get(), section.get())) {
        // The element given back last is taken first. Entries whose element was destroyed are
        // popped and passed over; when the list runs out, a new element is made below.
        while (!kind->Free.empty()) {
            PathElementScript* reused = kind->Free.back().Get();
            kind->Free.pop_back();
            if (!reused) continue;
            engine::Transform& transform = reused->GetTransform();
            // Placed under the course and back in its template's root pose first, then reset while
            // still inactive, and shown only once the reset is complete.
            transform.SetParent(&course, false);
            element->ApplyRootPose(transform);
            reused->ResetForReuse();
            reused->GetObject().SetActive(true);
            return reused;
        }
    }
    return Make(element, section, course);
}

void PathElementPool::Give(PathElementScript& element) {
    engine::Object& object = element.GetObject();
    if (object.IsDestroyed()) return;
    if (!element.SourceTemplate) {
        GetWorld().Destroy(&object);
        return;
    }
    Kind& kind = FindOrAdd(element.SourceTemplate, element.SourceSectionTemplate);
    // The parts are told while the element is still active and in its place on the course; only
    // then is it hidden and moved under the pool. Give an element once per Take: the list is not
    // checked for duplicates.
    element.OnReturnedToPool();
    object.SetActive(false);
    element.GetTransform().SetParent(&GetTransform(), false);
    kind.Free.emplace_back(&element);
}

void PathElementPool::Warm(const TemplateRef& element, const TemplateRef& section, float span, int extra,
                           engine::Transform& course) {
    if (!element) return;
    // Warming must not change what the level draws next: building an element draws its branches.
    const engine::Rng saved = engine::Random::Shared();
    Kind& kind = FindOrAdd(element, section);
    Compact(kind);
    std::vector<PathElementScript*> made;
    // Compact has to run first: the front handle is dereferenced here without a check. With
    // nothing free, one element is made below just to learn the length.
    float lenght = kind.Free.empty() ? 0.0f : kind.Free.front().Get()->Lenght();
    if (kind.Free.empty() && (span > 0.0f || extra > 0)) {
        if (PathElementScript* first = Make(element, section, course)) {
            made.push_back(first);
            lenght = first->Lenght();
        }
    }
    int wanted = std::max(extra, 0);
    // Rounded up so that the span is covered: a span of 50 with elements 12 long needs 5, and an
    // extra of 2 makes 7; with 3 already free, 4 more are made. A length of 0 or less leaves only
    // the extra.
    if (span > 0.0f && lenght > 0.0f) wanted += static_cast<int>(std::ceil(span / lenght));
    wanted = std::min(wanted, c_MaxWarmed);
    while (static_cast<int>(kind.Free.size() + made.size()) < wanted) {
        PathElementScript* next = Make(element, section, course);
        if (!next) break;
        made.push_back(next);
    }
    ReadyForFirstUse(made);
    kind.Free.reserve(static_cast<size_t>(wanted) + c_ReservedFree);
    // Given back only after the collider sync above, because Give deactivates them.
    for (PathElementScript* ready : made) Give(*ready);
    // Nothing returns between the copy and this line; an early return added there would have to
    // restore the stream too.
    engine::Random::Shared() = saved;
}

void PathElementPool::ReadyForFirstUse(const std::vector<PathElementScript*>& elements) {
    if (elements.empty()) return;
    // Puts their colliders into the simulation once, so that their first use on the course finds them built.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::Find(GetWorld())) physics->SyncTransforms();
}

// Counts live elements only, since destroyed ones may still have an entry in the list. A kind
// never seen gives 0 and is not added.
int PathElementPool::FreeCount(const TemplateRef& element, const TemplateRef& section) const {
    for (const std::unique_ptr<Kind>& kind : m_Kinds)
        if (kind->Element == element && kind->Section == section)
            return static_cast<int>(std::count_if(kind->Free.begin(), kind->Free.end(),
                                                  [](const engine::Handle<PathElementScript>& e) { return !e.IsNone(); }));
    return 0;
}
