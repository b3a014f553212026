#pragma once
// What the breakable obstacles share: the explosion left where an obstacle broke, the fling of a broken model,
// the break sound, the coins a broken obstacle pays, and the record that lets a pooled element put back what a
// break moved.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Types.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"

#include <memory>
#include <string_view>
#include <vector>

namespace obstacles {

using TemplateRef = std::shared_ptr<engine::Template>;

// The explosion template shown (a pooled copy, FxManager::PlayPooled) at the obstacle's position + (0, 0.5, 0),
// with its world angles turned 90° about its own x, gone 2 s later. A missing template is logged and skipped.
void Explode(const TemplateRef& explosion, const engine::Component& obstacle, std::string_view field);

// A template shown at a point (pooled like the explosion), gone 2 s later; logged and skipped when missing.
void MakeForTwoSeconds(const TemplateRef& effect, const engine::Vector3& position, const engine::Component& owner,
                       std::string_view field);
void MakeForTwoSeconds(const TemplateRef& effect, const engine::Vector3& position, const engine::Quaternion& rotation,
                       const engine::Component& owner, std::string_view field);

// What a pooled element's obstacles ready when the element is made (ReusablePart::ReserveForReuse), so that
// their first break creates nothing: the pool of an effect, and the components of a part kept hidden until
// the break shows it (woken by showing and hiding it once).
void ReserveEffect(const TemplateRef& effect);
void WakeHidden(engine::Object* part);

// Each body flies forward, a little to either side, spinning: impulse (forward + right·u)·v and impulse
// torque (forward + up·u')·w, u and u' in [-0.5, 0.5], v in [5, 10], w in [-10, 10].
void Fling(const std::vector<engine::Handle<engine::RigidBody>>& bodies);

// Stops the eases (MyLib's animation components of type T) still under way on an object, so they do not carry
// on after a reset.
template <class T>
void StopEases(engine::Object& object) {
    while (T* ease = object.GetComponent<T>()) object.GetWorld().Destroy(ease);
}

// Every rigid body under `root`, inactive ones included, in hierarchy order.
std::vector<engine::Handle<engine::RigidBody>> BodiesUnder(const engine::Object& root);

// WALL_DESTRUCTION at the position, pitch 1 ± 0.2. The pitch is drawn with or without a sound manager, so the
// shared random stream reads the same either way.
void PlayBreakSound(const engine::Vector3& position);

// Coins to the player and a fountain of as many at the point.
void PayCoins(int coins, const engine::Vector3& burstAt);

// Parents, sibling places, local poses, active flags and body modes as built, put back when a pooled element is
// taken again: bodies come back at rest, in the mode they were built in.
class BuiltPoses {
public:
    void Add(engine::Object& object);
    void AddAll(const std::vector<engine::Handle<engine::RigidBody>>& bodies);
    void Restore() const;
    void Clear() { m_Entries.clear(); }

private:
    struct Entry {
        engine::Handle<engine::Object> Object;
        engine::Handle<engine::Object> Parent;
        size_t Sibling = 0;
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool Active = true;
        bool Kinematic = false;
    };
    std::vector<Entry> m_Entries;
};

}  // namespace obstacles
