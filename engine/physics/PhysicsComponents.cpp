/*
 * Registers the concrete physics components with ComponentRegistry, pairing each C++ type with a
 * string name.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PointJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerRelay.h"

namespace engine {

// A new component needs its header above and a line here. The names are what content refers to, so
// changing one breaks templates and scenes that use the old name. Joint itself is absent because
// it is abstract; only its concrete kinds can be created.
void RegisterPhysicsComponents() {
    ComponentRegistry::Register<RigidBody>("RigidBody");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<MeshCollider>("MeshCollider");
    ComponentRegistry::Register<FixedJoint>("FixedJoint");
    ComponentRegistry::Register<HingeJoint>("HingeJoint");
    ComponentRegistry::Register<PointJoint>("PointJoint");
    ComponentRegistry::Register<ConeTwistJoint>("ConeTwistJoint");
    ComponentRegistry::Register<TriggerRelay>("TriggerRelay");
}

}  // namespace engine
