/*
 * Inspects a loaded template for lengths that would leave nothing to dig and for wood that stops
 * before the element's end. CheckCourseTemplate walks the nodes once; CheckComponent appends what
 * is wrong with a component and returns where its wood ends, and the furthest end is kept.
 * FindElement then reads the root's end marker, and the two are compared. Problems are collected
 * rather than ending the walk, so one load can report several.
 */
#include "game/course/CourseContentCheck.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "game/carving/Section.h"
#include "game/carving/SectionMarkerScript.h"
#include "game/carving/SectionStraight.h"
#include "game/course/PathElementScript.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using engine::Template;

// Where a section's wood ends along the element, and the field that sets it.
struct WoodEnd {
    // Measured in the root's frame, like Element::EndPos, so the two can be compared directly.
    float Z = 0.0f;
    std::string Field;
};

// The node's position in its template root's frame (the root's own pose is where the course puts it).
engine::Vector3 PositionInRoot(const Template& content, size_t index) {
    const auto& nodes = content.Nodes();
    engine::Vector3 position = nodes[index].Position;
    // Climbs the parents and stops before the root. A node at z 2 under an unrotated parent at z
    // 10 with z-scale 3 ends up at 10 + 3 * 2 = 16.
    for (int parent = nodes[index].Parent; parent >= 0 && nodes[static_cast<size_t>(parent)].Parent >= 0;
         parent = nodes[static_cast<size_t>(parent)].Parent) {
        const Template::Node& node = nodes[static_cast<size_t>(parent)];
        // Euler angles, when the node has them, take the place of its quaternion.
        const engine::Quaternion rotation = node.Euler ? engine::Math::FromEuler(*node.Euler) : node.Rotation;
        // Scale, then rotation, then translation: another order would misplace children of a
        // turned or stretched node.
        position = node.Position + rotation * (node.Scale * position);
    }
    return position;
}

// The finite test turns away infinity, which would pass the comparison with zero.
bool Positive(float value) { return std::isfinite(value) && value > 0.0f; }

std::string FieldPath(const Template& content, size_t node, const engine::Template::ComponentEntry& entry,
                      std::string_view field) {
    return fmt::format("{}/{}.{}", content.PathOf(node), entry.Type ? entry.Type->Name : "?", field);
}

// The checks of one component; returns where the wood it lays ends, if it lays any.
std::optional<WoodEnd> CheckComponent(const Template& content, size_t node, const Template::ComponentEntry& entry,
                                      std::vector<Template::LoadProblem>& problems) {
    const engine::Component* prototype = entry.Prototype.get();
    // There is no return after this check, so a component that is also a Section still has its own
    // length checked below.
    if (const auto* straight = dynamic_cast<const SectionStraight*>(prototype); straight &&
        !Positive(straight->TrunkLenght)) {
        problems.push_back({FieldPath(content, node, entry, "TrunkLenght"),
                            fmt::format("trunk pieces {} long make sections of no length: it must be above 0",
                                        straight->TrunkLenght)});
    }
    if (const auto* section = dynamic_cast<const Section*>(prototype)) {
        std::string field = FieldPath(content, node, entry, "Lenght");
        if (!Positive(section->Lenght)) {
            problems.push_back({field, fmt::format("a section {} long is never dug: it must be above 0",
                                                   section->Lenght)});
            // No end is returned for a bad length, so it cannot become the furthest wood.
            return std::nullopt;
        }
        return WoodEnd{PositionInRoot(content, node).z + section->Lenght, std::move(field)};
    }
    if (const auto* marker = dynamic_cast<const SectionMarkerScript*>(prototype)) {
        // A bad step count is reported without leaving, so the same placeholder can also be
        // reported for its scale.
        if (marker->Lenght <= 0)
            problems.push_back({FieldPath(content, node, entry, "Lenght"),
                                fmt::format("a section placeholder of {} steps makes no section: it must be 1 or more",
                                            marker->Lenght)});
        // The course builds the section as long as the placeholder's z-scale.
        const float scale = content.Nodes()[node].Scale.z;
        std::string field = content.PathOf(node) + ".transform.scale";
        if (!Positive(scale)) {
            problems.push_back(
                {field, fmt::format("a section placeholder {} long makes no section: its z-scale must be above 0", scale)});
            return std::nullopt;
        }
        // PositionInRoot applies the parents' scales but not the node's own, which is the length
        // here: a placeholder at z 12 with z-scale 8 ends at 20.
        return WoodEnd{PositionInRoot(content, node).z + scale, std::move(field)};
    }
    return std::nullopt;
}

// The root's end marker and its kinds, when the template is a course element.
struct Element {
    const PathElementScript* Script = nullptr;
    std::optional<float> EndPos;
};

Element FindElement(const Template& content) {
    Element element;
    // Scenes and empty templates have no element root; the test also guards the access to node 0
    // below.
    if (content.IsScene() || content.Nodes().empty()) return element;
    for (const Template::ComponentEntry& entry : content.Nodes()[0].Components)
        if (const auto* script = dynamic_cast<const PathElementScript*>(entry.Prototype.get())) element.Script = script;
    const auto& nodes = content.Nodes();
    // Direct children of the root are already in its frame, so the marker's local z needs no
    // conversion. A "MarkerEnd" deeper in the tree is ignored.
    for (size_t i = 1; i < nodes.size() && element.Script; ++i)
        if (nodes[i].Parent == 0 && nodes[i].Name == "MarkerEnd") element.EndPos = nodes[i].Position.z;
    return element;
}

}  // namespace

void CheckCourseTemplate(const Template& content, std::vector<Template::LoadProblem>& problems) {
    std::optional<WoodEnd> furthest;
    for (size_t node = 0; node < content.Nodes().size(); ++node) {
        for (const Template::ComponentEntry& entry : content.Nodes()[node].Components) {
            std::optional<WoodEnd> end = CheckComponent(content, node, entry, problems);
            // The strict comparison keeps the first of two equal ends, whose field is then the one
            // named.
            if (end && (!furthest || end->Z > furthest->Z)) furthest = std::move(end);
        }
    }
    const Element element = FindElement(content);
    // Without its end marker the element is reported when it is built.
    if (!element.Script || !element.EndPos || !furthest) return;
    // The types are passed along because the rule depends on the kind of element. The problem
    // names the field of the furthest piece, the one with the smallest gap to close.
    if (!PathElementScript::WoodReachesEnd(element.Script->ElementTypes, furthest->Z, *element.EndPos))
        problems.push_back({furthest->Field,
                            fmt::format("the wood ends at {}, short of the end marker 'MarkerEnd' at {}: the next "
                                        "element's wood cannot join it",
                                        furthest->Z, *element.EndPos)});
}
