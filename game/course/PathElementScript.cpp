/*
 * Sets up a course element from its template, answers where its sections begin and end, and
 * readies it for another use. Awake reads the end markers and the ready-made sections;
 * ReplaceMarkers then adds the sections built from placeholders, and PrepareForPool records the
 * parts that later resets go through, so it must come after. The first and last section and the
 * lateral extent are computed on demand and kept. ReplaceMarkers clears the kept sections, while
 * ResetForReuse clears the extent as well.
 */
#include "game/course/PathElementScript.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/carving/GameplayManager.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/Section.h"
#include "game/carving/SectionMarkerScript.h"
#include "game/carving/SectionStraight.h"
#include "game/core/Helpers/MoveObjectComponent.h"
#include "game/course/PathScript.h"
#include "game/carving/ReusablePart.h"

#include <algorithm>
#include <limits>

namespace {

constexpr float c_NoSection = std::numeric_limits<float>::infinity();

// Local z of a marker child, which is destroyed once read; none when the template lacks it.
bool TakeMarker(engine::Object& element, std::string_view name, float& z) {
    engine::Transform* marker = element.GetTransform().Find(name);
    // z is left alone when the marker is missing, so StartPos or EndPos keeps its default of 0.
    if (!marker) return false;
    z = marker->LocalPosition().z;
    element.GetWorld().Destroy(&marker->GetObject());
    return true;
}

}  // namespace

void PathElementScript::Awake() {
    ID = PathElementIDcounter++;

    std::vector<Section*> sections;
    GetObject().GetComponentsInChildren(sections, true);
    Sections.assign(sections.begin(), sections.end());
    // The parent is read here only, so the element has to be instantiated directly under the
    // path's object for ParentPath to be set.
    engine::Object* parent = GetObject().Parent();
    ParentPath = parent ? parent->GetComponent<PathScript>() : nullptr;

    const bool hasStart = TakeMarker(GetObject(), "MarkerStart", StartPos);
    const bool hasEnd = TakeMarker(GetObject(), "MarkerEnd", EndPos);
    // Problems are only logged and the element stays in use. With both markers missing the message
    // names MarkerStart; equal positions count as ending before the start, since the length would
    // be 0.
    if (!hasStart || !hasEnd)
        engine::Log::Error("Course element '{}' lacks its '{}' marker", GetObject().Name(),
                           hasStart ? "MarkerEnd" : "MarkerStart");
    else if (EndPos <= StartPos)
        engine::Log::Error("Course element '{}' ends ({}) before it starts ({})", GetObject().Name(), EndPos,
                           StartPos);
}

bool PathElementScript::Contains(PathElementType type) const {
    return std::find(ElementTypes.begin(), ElementTypes.end(), type) != ElementTypes.end();
}

bool PathElementScript::Contains(const PathElementScript* element, PathElementType type) {
    return element && !element->IsDestroyed() && element->Contains(type);
}

bool PathElementScript::WoodReachesEnd(const std::vector<PathElementType>& kinds, float woodEnd, float endPos) {
    if (std::find(kinds.begin(), kinds.end(), PathElementType::FINISH_LINE) != kinds.end()) return true;
    // One-sided: with an end marker at 20, wood ending at 19.5 or anywhere beyond passes, and wood
    // ending at 19.4 does not.
    return woodEnd >= endPos - c_JoinTolerance;
}

// An element that lists no kinds is accepted whatever is forbidden, and an empty forbidden list
// accepts every element.
bool PathElementScript::IsValide(const std::vector<PathElementType>& _ForbiddenTypes) const {
    for (PathElementType type : ElementTypes)
        if (std::find(_ForbiddenTypes.begin(), _ForbiddenTypes.end(), type) != _ForbiddenTypes.end()) return false;
    return true;
}

void PathElementScript::ReplaceMarkers(const std::shared_ptr<engine::Template>& SectionRef) {
    std::vector<SectionMarkerScript*> markers;
    GetObject().GetComponentsInChildren(markers, true);
    if (!markers.empty() && !SectionRef) {
        engine::Log::Error("Course element '{}' has section placeholders but no section template to build them",
                           GetObject().Name());
        return;
    }
    engine::World& world = GetWorld();
    // Every placeholder uses the same template, so a failure on one would repeat on the others and
    // ends the loop. The placeholders left stay in place, and the sections already built are still
    // capped below.
    for (SectionMarkerScript* marker : markers) {
        engine::Object* made = engine::Instantiate(SectionRef, &GetTransform());
        if (!made) break;
        auto* straight = made->GetComponent<SectionStraight>();
        if (!straight) {
            engine::Log::Error("Section template '{}' has no SectionStraight", SectionRef->Source());
            world.Destroy(made);
            break;
        }
        straight->PathElementParent = this;
        // World position is copied because the section hangs directly under the element's root,
        // while its placeholder may sit deeper in the hierarchy.
        made->GetTransform().SetPosition(marker->GetTransform().Position());
        int trunks = 0;
        const float placeholder = marker->GetTransform().LocalScale().z;
        if (straight->TrunkLenght > 0.0f) {
            // The placeholder's local z scale is read as its length and rounded to whole trunk
            // pieces: 7.4 long with pieces of 2 gives 3.7, so 4 trunks; 0.9 long gives 0.45, so 0,
            // which is logged and still passed to Init.
            trunks = engine::Math::RoundToInt(placeholder / straight->TrunkLenght);
            // Content checks each file alone; only here do the placeholder and the trunk piece meet.
            if (trunks <= 0)
                engine::Log::Error("Course element '{}': its placeholder '{}' is {} long, less than half a trunk "
                                   "piece of '{}' ({}): the section is never dug",
                                   GetObject().Name(), marker->GetObject().Name(), placeholder, SectionRef->Source(),
                                   straight->TrunkLenght);
        } else {
            engine::Log::Error("Section template '{}' has a trunk length of {}: it must be positive",
                               SectionRef->Source(), straight->TrunkLenght);
        }
        straight->Init(trunks);
        world.Destroy(&marker->GetObject());
        Sections.emplace_back(straight);
    }
    // Goes over all the sections, not just the new ones, so that ready-made straight sections get
    // their caps too. Sections of other types are passed over.
    for (const engine::Handle<Section>& handle : Sections) {
        if (auto* straight = dynamic_cast<SectionStraight*>(handle.Get())) {
            straight->AddStartExtremity();
            straight->AddEndExtremity();
        }
    }
    // A section added after the caches were filled may change the answers.
    FirstSection.Reset();
    // Must be cleared before the check below, whose GetMaxPositionZ call fills it again from the
    // full list.
    LastSection.Reset();
    // Having markers here also means SectionRef is set, as the early return above ensures, so the
    // message can read its source.
    if (!markers.empty() && !Sections.empty() && !WoodReachesEnd(ElementTypes, GetMaxPositionZ(), EndPos))
        engine::Log::Error("Course element '{}': its wood built from '{}' ends at {}, short of its end marker at {}: "
                           "the next element's wood cannot join it",
                           GetObject().Name(), SectionRef->Source(), GetMaxPositionZ(), EndPos);
}

void PathElementScript::PrepareForPool() {
    // Room for the slides the course adds to it: the one that brings it in, one that moves it along, and one for
    // each element a fever puts in ahead of it in one frame.
    const ChiselScript* chisel = ChiselScript::CurrentChisel();
    const size_t fever = chisel ? static_cast<size_t>(GameplayManager::FeverElementCount(*chisel)) : 0;
    // An element with 6 components during a chisel whose fever count is 3 gets room for 11;
    // without a current chisel, for 8.
    GetObject().ReserveComponents(GetObject().ComponentCount() + 2 + fever);
    std::vector<ReusablePart*> parts;
    GetObject().GetComponentsInChildren(parts, true);
    m_ReusableParts.clear();
    // ReusablePart is a separate base class, so the cast finds the component behind it. The handle
    // to that component is what later tells whether the raw Reset pointer may still be used.
    for (ReusablePart* part : parts) m_ReusableParts.push_back({dynamic_cast<engine::Component*>(part), part});
    for (const Part& part : m_ReusableParts) part.Reset->ReserveForReuse();
}

void PathElementScript::OnReturnedToPool() {
    // Parts destroyed during play are skipped here and in ResetForReuse, because their Reset
    // pointer no longer points to anything.
    for (const Part& part : m_ReusableParts)
        if (part.Owner) part.Reset->OnReturnedToPool();
}

void PathElementScript::ResetForReuse() {
    ID = PathElementIDcounter++;
    engine::Object& object = GetObject();
    for (size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* move = dynamic_cast<MoveObjectComponent*>(object.ComponentAt(i))) GetWorld().Destroy(move);
    // Hierarchy order, the order the sections were built in: each draws its branches as a new one would.
    for (const Part& part : m_ReusableParts)
        if (part.Owner) part.Reset->ResetForReuse();
    // A second pass, so that a part's AfterResetForReuse runs when every other surviving part has
    // already been reset.
    for (const Part& part : m_ReusableParts)
        if (part.Owner) part.Reset->AfterResetForReuse();
    // Reset sections may start or end elsewhere, so the kept answers are dropped; the values 1 and
    // -1 below mark the extent as not computed.
    FirstSection.Reset();
    LastSection.Reset();
    PosXmin = 1.0f;
    PosXmax = -1.0f;
}

engine::Vector3 PathElementScript::LocalPositionOf(const Section& section) const {
    const engine::Transform& own = section.GetTransform();
    // A direct child's local position is already in the element's frame; a section nested deeper
    // is converted through world space.
    if (own.Parent() == &GetTransform()) return own.LocalPosition();
    return GetTransform().InverseTransformPoint(own.Position());
}

Section* PathElementScript::GetFirstSection() {
    // The handle reads none once its section is destroyed, so the search then runs again by
    // itself. On equal starts the section listed earlier wins.
    if (Section* cached = FirstSection.Get()) return cached;
    Section* first = nullptr;
    float firstZ = 0.0f;
    for (const engine::Handle<Section>& handle : Sections) {
        Section* section = handle.Get();
        if (!section) continue;
        const float z = section->GetTransform().Position().z;
        if (!first || z < firstZ) {
            first = section;
            firstZ = z;
        }
    }
    FirstSection = first;
    return first;
}

Section* PathElementScript::GetLastSection() {
    if (Section* cached = LastSection.Get()) return cached;
    Section* last = nullptr;
    float lastEnd = 0.0f;
    for (const engine::Handle<Section>& handle : Sections) {
        Section* section = handle.Get();
        if (!section) continue;
        // Compares where sections end, not where they start: one at z 0 that is 30 long is last
        // over one at z 10 that is 5 long, and is then the first section as well.
        const float end = section->GetTransform().Position().z + section->Lenght;
        if (!last || end > lastEnd) {
            last = section;
            lastEnd = end;
        }
    }
    LastSection = last;
    return last;
}

// Acts on the section that starts first along the course, which need not be the first in Sections.
// Without sections nothing happens.
void PathElementScript::RemoveFirstExtremity() {
    if (Section* first = GetFirstSection()) first->RemoveStartExtremity();
}

void PathElementScript::RemoveLastExtremity() {
    if (Section* last = GetLastSection()) last->RemoveEndExtremity();
}

float PathElementScript::GetMinPositionZ() {
    const Section* first = GetFirstSection();
    return first ? LocalPositionOf(*first).z : c_NoSection;
}

float PathElementScript::GetMaxPositionZ() {
    const Section* last = GetLastSection();
    // The length is added in the element's local units, so the result can be compared directly
    // with EndPos.
    return last ? LocalPositionOf(*last).z + last->Lenght : c_NoSection;
}

float PathElementScript::GetPosXmin() {
    // The starting 1 means not computed, and 0 or less means done. Sections at x -2 and 1.5 give
    // -2, which later calls return at once; while all of them lie at positive x, each call scans
    // again.
    if (PosXmin <= 0.0f) return PosXmin;
    for (const engine::Handle<Section>& handle : Sections)
        if (const Section* section = handle.Get()) PosXmin = std::min(PosXmin, LocalPositionOf(*section).x);
    return PosXmin;
}

float PathElementScript::GetPosXmax() {
    // Mirror of GetPosXmin, starting from -1: the same sections at -2 and 1.5 give 1.5, so
    // GetWidth is 3.5. Section origins are measured, not the width of their wood.
    if (PosXmax >= 0.0f) return PosXmax;
    for (const engine::Handle<Section>& handle : Sections)
        if (const Section* section = handle.Get()) PosXmax = std::max(PosXmax, LocalPositionOf(*section).x);
    return PosXmax;
}
