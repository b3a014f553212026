/*
 * Walks an object tree depth first and writes one line for each object, then one line for each of
 * its live components with the play state of the carving parts, boxes, bodies, coins, traps and
 * props appended. A child is turned into a complete block of text by the same function before its
 * siblings are sorted, so the result does not depend on sibling order. Tests compare the strings,
 * so a difference shows up only if it is written here: a component with new state that play can
 * change needs a branch of its own.
 */
#pragma once
// A course element as text, for comparing one that was played and reused with a new one.

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/carving/DugWaveScript.h"
#include "game/carving/SectionStraight.h"
#include "game/course/BalanceScript.h"
#include "game/course/Collectables/CoinScript.h"
#include "game/course/CourseProps/BasketBallHoop.h"
#include "game/course/CourseProps/BonusPlateScript.h"
#include "game/course/LootBoxes/IBox.h"
#include "game/course/Obstacles/Pendulum.h"
#include "game/course/Traps/Traps.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace course_testing {

// What play can change on an element, as text: every active object below it with its pose, layer and
// components, and the state of the carving parts. Children are sorted: a reused section keeps its pieces where
// they stood among its children, and inactive ones (the spares) are left out.
inline std::string Fingerprint(const engine::Object& object, int depth = 0) {
    const engine::Transform& t = object.GetTransform();
    // Three decimals hide float noise: 1.00004 and 1.0 both print as 1.000.
    const auto vec = [](const engine::Vector3& v) { return fmt::format("({:.3f} {:.3f} {:.3f})", v.x, v.y, v.z); };
    const engine::Quaternion& q = t.LocalRotation();
    // The empty string padded to a width of 2 * depth is the indent, so depth 2 gives four spaces.
    // The pose is local, so moving a parent leaves its children's lines unchanged.
    std::string text = fmt::format("{:{}}{} layer {} at {} turned ({:.3f} {:.3f} {:.3f} {:.3f}) scaled {}\n", "",
                                   2 * depth, object.Name(), object.Layer(), vec(t.LocalPosition()), q.w, q.x, q.y,
                                   q.z, vec(t.LocalScale()));
    // Components keep the order they have on the object, unlike children, so the same set in
    // another order gives another text.
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        const engine::Component* component = object.ComponentAt(i);
        if (component->IsDestroyed()) continue;
        const engine::ComponentType* type = engine::ComponentRegistry::Of(*component);
        text += fmt::format("{:{}}+ {}{}", "", 2 * depth, type ? type->Name : "?", component->Enabled() ? "" : " off");
        // The casts are separate tests rather than an else chain, so a component that matches
        // several adds a part for each. The two cap flags print side by side, as in "truefalse"
        // for a cap at the start alone.
        if (const auto* section = dynamic_cast<const SectionStraight*>(component))
            text += fmt::format(" end {} length {} trunks {} branches {} caps {}{}", section->HaveEnd, section->Lenght,
                                section->TrunkCount, section->Branches.size(), !section->StartExtremity.IsNone(),
                                !section->EndExtremity.IsNone());
        // Sizes stand for the contents: two waves with as many points in other places print alike.
        if (const auto* wave = dynamic_cast<const DugWaveScript*>(component))
            text += fmt::format(" dug {} closed {} wave {} vertices {}", wave->FirstPointAdded, wave->lastPointAdded,
                                wave->Wave.size(), wave->Vertices.size());
        // IBox is the common base of the boxes in a row, so loot boxes and passive boxes both
        // report here.
        if (const auto* box = dynamic_cast<const IBox*>(component))
            text += fmt::format(" openable {} animable {} depth {}", box->Openable(), box->Animable(), box->Depth());
        // The speed is written for a moving body without its direction.
        if (const auto* body = dynamic_cast<const engine::RigidBody*>(component))
            text += body->IsKinematic ? std::string(" kinematic")
                                      : fmt::format(" moving {:.3f}", glm::length(body->Velocity()));
        if (const auto* coin = dynamic_cast<const CoinScript*>(component))
            text += fmt::format(" collected {} flying {}", coin->Collected(), coin->Flying());
        if (const auto* pendulum = dynamic_cast<const Pendulum*>(component))
            text += fmt::format(" broken {}", pendulum->Broken);
        if (const auto* trap = dynamic_cast<const SkullBox*>(component)) text += fmt::format(" pending {}", trap->Pending());
        if (const auto* hoop = dynamic_cast<const BasketBallHoop*>(component))
            text += fmt::format(" celebrating {}", hoop->AnimationRuning);
        if (const auto* plate = dynamic_cast<const BonusPlateScript*>(component))
            text += fmt::format(" acted {}", plate->Acted());
        if (const auto* balance = dynamic_cast<const BalanceScript*>(component))
            text += fmt::format(" armed {} pouring {} recovering {} poured out {} coins {}", balance->Armed(),
                                balance->MustCreateCoins, balance->MustRecoverCoins, balance->StopCreate,
                                balance->Coins.size());
        text += "\n";
    }
    std::vector<std::string> children;
    // The filter applies to children alone: the object passed in is written even when it is
    // inactive.
    for (const engine::Transform* child : t.Children())
        if (child->GetObject().ActiveSelf() && !child->GetObject().IsDestroyed())
            children.push_back(Fingerprint(child->GetObject(), depth + 1));
    std::sort(children.begin(), children.end());
    for (const std::string& child : children) text += child;
    return text;
}

}  // namespace course_testing
