#pragma once
// The root component of every course-element template. The template holds two markers, "MarkerStart" and
// "MarkerEnd", whose local z become StartPos and EndPos (the carved track runs between them), ready-made
// sections and section placeholders (SectionMarkerScript) that the course turns into straight sections.
//
// An element caches its first and last section and its lateral extent: the course asks for them every frame.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/course/PathElementType.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}
class PathScript;
class ReusablePart;
class Section;

class PathElementScript : public engine::Component {
public:
    // Two neighbouring tracks join when the gap between them is at most this.
    static constexpr float c_JoinTolerance = 0.5f;

    // Designer: what the element contains. A template that lists none contains nothing.
    std::vector<PathElementType> ElementTypes;

    // IDs handed out in the process so far: every element built takes one, and so does every element the pool
    // hands out again.
    static inline int PathElementIDcounter = 0;
    int ID = 0;
    // The carvable sections, in hierarchy order.
    std::vector<engine::Handle<Section>> Sections;
    engine::Handle<PathScript> ParentPath;
    float StartPos = 0.0f;
    float EndPos = 0.0f;
    engine::Handle<Section> LastSection;
    engine::Handle<Section> FirstSection;
    // (1, -1) until the extent has been computed.
    float PosXmin = 1.0f;
    float PosXmax = -1.0f;

    // The templates the pool built the element from: its kind there. None for an element made elsewhere.
    std::shared_ptr<engine::Template> SourceTemplate;
    std::shared_ptr<engine::Template> SourceSectionTemplate;

    float Lenght() const { return EndPos - StartPos; }

    // Whether the element lists that kind.
    bool Contains(PathElementType type) const;
    // Whether `element` is an element that lists that kind: a missing element contains nothing.
    static bool Contains(const PathElementScript* element, PathElementType type);
    // Whether an element of these kinds whose wood ends at local z `woodEnd` has wood up to its end marker at
    // `endPos`, so that the next element's wood can join it. A finish line, which nothing follows, need not.
    static bool WoodReachesEnd(const std::vector<PathElementType>& kinds, float woodEnd, float endPos);
    // False when one of the element's kinds is forbidden.
    bool IsValide(const std::vector<PathElementType>& _ForbiddenTypes) const;

    // Replaces every section placeholder by a straight section made from `SectionRef`, then caps every
    // straight section at both ends.
    void ReplaceMarkers(const std::shared_ptr<engine::Template>& SectionRef);

    // Pooling (PathElementPool): once built, the element finds the parts that play changes and lets them prepare;
    // leaving the course it tells them; taken again it takes the next ID, drops slides still pending and has
    // every part reset, so it reads like a fresh instance.
    void PrepareForPool();
    void OnReturnedToPool();
    void ResetForReuse();

    // The section that starts first / ends last along the course; none without sections.
    Section* GetFirstSection();
    Section* GetLastSection();
    void RemoveFirstExtremity();
    void RemoveLastExtremity();
    // Local z where the first section starts and where the last one ends; +infinity without sections.
    float GetMinPositionZ();
    float GetMaxPositionZ();

    // The lateral extent of the sections (local x), computed once it reaches the side of 0.
    float GetPosXmin();
    float GetPosXmax();
    float GetWidth() { return GetPosXmax() - GetPosXmin(); }

    template <class V>
    void Visit(V& v) {
        v.Field("ElementTypes", ElementTypes);
    }

protected:
    void Awake() override;

private:
    struct Part {
        engine::Handle<engine::Component> Owner;  // reads none once the part was destroyed
        ReusablePart* Reset = nullptr;
    };
    std::vector<Part> m_ReusableParts;

    // The section's position in the element's frame.
    engine::Vector3 LocalPositionOf(const Section& section) const;
};
