/*
 * Runs one Bullet simulation per World and keeps it matched to the object transforms. Components
 * register at once, but mostly enter the simulation later: Sync resolves which body each collider
 * belongs to, then updates colliders, bodies and joints in that order. Step syncs, simulates,
 * writes poses back to the transforms and reports contacts, while queries sync first so that they
 * see recent moves. Transform version numbers tell moves by game code from those made here.
 * Between Render and EndOfFrame the transforms may hold interpolated poses, which are then put
 * back.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// What the user fields of our simulation objects hold: the user pointer is the RigidBody or the Collider,
// user index 2 the filter flags below, user index 3 the id of the owning body (0 for none).
enum ObjectKind : int { KindBody = 1, KindCollider = 2 };
// PairFilter ORs the flags of both objects and judges the sum. A kinematic body has 1, a dynamic
// one 3, a static trigger 4, a trigger following a body 5, a static solid 0.
enum FilterFlag : int { FlagHasBody = 1, FlagDynamic = 2, FlagTrigger = 4 };

// Keeps a flattened object from producing a shape of zero thickness.
constexpr float c_MinimumScale = 1e-4f;
constexpr float c_FarDistance = 1e5f;  // an "infinite" ray stops here; float precision is poor beyond
// NearlyIdentity compares it with a squared length, so there it allows about 0.001 units;
// UpdateChildPose squares it and so allows a millionth of a unit.
constexpr float c_PoseEpsilon = 1e-6f;

struct Registration {
    const World* Owner;
    PhysicsWorld* Physics;
};
// Maps worlds to their simulations; the constructor adds an entry and the destructor removes it,
// so Find never returns a dead one.
std::vector<Registration> s_Registry;
// Incremented before use, so the first id is 1 and 0 stays free to mean "no owning body".
uint32_t s_LastId = 0;

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// The smaller id goes in the upper half, so the order of arguments does not matter: (7, 3) and (3,
// 7) both give 3 << 32 | 7.
uint64_t PairKey(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a; }

// Mirroring is dropped and zero is raised to the minimum: (-2, 0, 1) becomes (2, 0.0001, 1).
Vector3 ShapeScale(const Transform& t) { return glm::max(glm::abs(t.LossyScale()), Vector3(c_MinimumScale)); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool NearlyIdentity(const Vector3& position, const Quaternion& rotation) {
    // The absolute value of w is used because q and -q are the same rotation.
    return glm::dot(position, position) < c_PoseEpsilon && std::abs(std::abs(rotation.w) - 1.0f) < c_PoseEpsilon;
}

// Mirrors the body's layer bits for queries that test a whole object.
LayerMask LayerBit(int layer) { return LayerMask{1} << std::clamp(layer, 0, LayerCount - 1); }

}  // namespace

// Gathers the Bullet objects and callbacks of one simulation. World is given the addresses of the
// dispatcher, broadphase, solver and configuration, so those must stay declared before it to be
// built earlier and destroyed later.
struct PhysicsWorld::Bullet {
    // Our pair rules; Bullet's own filter would drop every kinematic/static pair, triggers included.
    class PairFilter final : public btOverlapFilterCallback {
    public:
        explicit PairFilter(const PhysicsWorld& physics) : m_Physics(physics) {}

        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            // Both sides must accept each other's layer, so a mask changed on one object alone can
            // only remove pairs.
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            const auto& o0 = *static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto& o1 = *static_cast<const btCollisionObject*>(p1->m_clientObject);
            // Objects without one of our kinds carry no flags or owner to judge, so the layer
            // masks alone decide for them.
            if (o0.getUserIndex() <= 0 || o1.getUserIndex() <= 0) return true;
            const int owner0 = o0.getUserIndex3();
            if (owner0 != 0 && owner0 == o1.getUserIndex3()) return false;  // parts of one body
            const int flags = o0.getUserIndex2() | o1.getUserIndex2();
            if (flags & FlagTrigger) {
                // A static trigger against a kinematic body gives 4 | 1, which passes; against a
                // static solid it gives 4 and is dropped.
                if (!(flags & FlagHasBody)) return false;  // two static colliders never pair
            } else if (!(flags & FlagDynamic)) {
                return false;  // nothing would move: kinematic or static against kinematic or static
            }
            // The ignore list costs nothing while it is empty; otherwise every collider of both
            // objects is looked up.
            return m_Physics.m_Ignored.empty() || !m_Physics.IgnoredObjects(o0, o1);
        }

    private:
        const PhysicsWorld& m_Physics;
    };

    class DebugDrawer final : public btIDebugDraw {
    public:
        explicit DebugDrawer(std::vector<DebugLine>& out) : m_Out(out) {}
        void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
            m_Out.push_back({FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f)});
        }
        void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                              const btVector3& color) override {
            drawLine(point, point + normal * 0.1f, color);
        }
        void reportErrorWarning(const char* text) override { Log::Warning("Physics: {}", text); }
        void draw3dText(const btVector3&, const char*) override {}
        void setDebugMode(int mode) override { m_Mode = mode; }
        int getDebugMode() const override { return m_Mode; }
        DefaultColors getDefaultColors() const override {
            DefaultColors colors;
            colors.m_activeObject = {0.3f, 1.0f, 0.3f};              // awake dynamic bodies
            colors.m_deactivatedObject = {0.3f, 0.5f, 1.0f};         // sleeping bodies and static colliders
            colors.m_disabledDeactivationObject = {1.0f, 0.5f, 0.2f};  // kinematic bodies, never-sleep
            return colors;
        }

    private:
        std::vector<DebugLine>& m_Out;
        int m_Mode = DBG_DrawWireframe | DBG_DrawConstraints;
    };

    // Layer masks and triggers are judged per collider, since a compound's children may differ.
    struct RayFilter {
        LayerMask Mask;
        TriggerHits Triggers;

        // A coarse test per simulation object, before any shape is touched. Bodies never carry
        // FlagTrigger, since AddToSimulation sets it only for standalone colliders.
        bool Object(const btBroadphaseProxy* proxy) const {
            const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o.getUserIndex() <= 0) return false;
            return Triggers == TriggerHits::Include || !(o.getUserIndex2() & FlagTrigger);
        }
        Collider* Accept(const btCollisionWorld::LocalRayResult& r) const {
            const btCollisionWorld::LocalShapeInfo* info = r.m_localShapeInfo;
            // Bullet marks a compound child with shape part -1 and puts the child number in the
            // triangle index. For a triangle mesh the index is a real triangle, which must not be
            // used to pick a child.
            const int child = info && info->m_shapePart == -1 ? info->m_triangleIndex : -1;
            Collider* c = ColliderOf(*r.m_collisionObject, child);
            if (!c || !(Mask & LayerBit(c->GetObject().Layer()))) return nullptr;
            if (Triggers == TriggerHits::Ignore && c->IsTrigger) return nullptr;
            return c;
        }
    };

    struct ClosestRay final : btCollisionWorld::RayResultCallback {
        explicit ClosestRay(RayFilter filter) : Filter(filter) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Object(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // Returning the unchanged fraction rejects a hit without shortening the ray, so a
            // filtered collider does not hide what lies behind it.
            if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            Collider* c = Filter.Accept(r);
            if (!c) return m_closestHitFraction;
            // Lowering the fraction lets Bullet skip anything farther away from here on.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            Hit = c;
            Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return m_closestHitFraction;
        }
        RayFilter Filter;
        Collider* Hit = nullptr;
        btVector3 Normal{0, 0, 0};
    };

    struct AllRays final : btCollisionWorld::RayResultCallback {
        AllRays(RayFilter filter, std::vector<RaycastHit>& out, const Vector3& from, const Vector3& to)
            : Filter(filter), Out(out), From(from), To(to) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Object(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            Collider* c = Filter.Accept(r);
            if (!c) return m_closestHitFraction;
            const btVector3 normal = normalInWorldSpace
                                         ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            RaycastHit& hit = Out.emplace_back();
            hit.Collider = c;
            hit.Body = c->AttachedBody();
            hit.Object = &c->GetObject();
            // The fraction is a share of the whole segment: 0.25 on a ray 40 long puts the hit at
            // distance 10.
            hit.Point = From + (To - From) * r.m_hitFraction;
            hit.Normal = glm::normalize(FromBt(normal));
            hit.Distance = glm::length(To - From) * r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep going: every hit counts
        }
        RayFilter Filter;
        std::vector<RaycastHit>& Out;
        Vector3 From, To;
    };

    struct SphereOverlap final : btCollisionWorld::ContactResultCallback {
        SphereOverlap(RayFilter filter, std::vector<Collider*>& out) : Filter(filter), Out(out) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override { return Filter.Object(proxy); }
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper* other, int, int otherIndex) override {
            // Bullet also reports points that are near but still apart; a positive distance means
            // no overlap.
            if (point.getDistance() > 0.0f) return 0;
            Collider* c = ColliderOf(*other->getCollisionObject(), otherIndex);
            if (!c || !(Filter.Mask & LayerBit(c->GetObject().Layer()))) return 0;
            if (Filter.Triggers == TriggerHits::Ignore && c->IsTrigger) return 0;
            // One collider can yield several contact points, so it is added only the first time.
            if (std::find(Out.begin(), Out.end(), c) == Out.end()) Out.push_back(c);
            return 0;
        }
        RayFilter Filter;
        std::vector<Collider*>& Out;
    };

    // Every trigger a fast body's ball crosses within a step, as far as our pair rules let them meet.
    struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
        TriggerSweep(btBroadphaseInterface& broadphase, btRigidBody& body, Collider& mover,
                     ContactTracker& contacts)
            : Pairs(*broadphase.getOverlappingPairCache()), Body(body), Mover(mover), Contacts(contacts) {}
        // Asks the pair cache's own filter, so layers, ignored pairs and triggers of the body
        // itself are treated as in an ordinary contact.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto& o = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o.getUserIndex() == KindCollider && (o.getUserIndex2() & FlagTrigger) &&
                   Pairs.needsBroadphaseCollision(proxy, Body.getBroadphaseHandle());
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            // Triggers are standalone objects, never compound children, so no child index is
            // needed.
            if (Collider* trigger = ColliderOf(*r.m_hitCollisionObject, -1))
                Contacts.AddSwept(Mover, *trigger, FromBt(r.m_hitPointLocal), FromBt(r.m_hitNormalLocal));
            return m_closestHitFraction;  // keep going: every trigger on the way counts
        }
        btOverlappingPairCache& Pairs;
        btRigidBody& Body;
        Collider& Mover;
        ContactTracker& Contacts;
    };

    // Friction and bounciness by our combine modes, for every new contact point.
    static bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) {
        const Collider* a = ColliderOf(*w0->getCollisionObject(), index0);
        const Collider* b = ColliderOf(*w1->getCollisionObject(), index1);
        // Without a collider on both sides the values Bullet has already combined stay in the
        // point.
        if (!a || !b) return false;
        const PhysicsMaterial& ma = a->Material;
        const PhysicsMaterial& mb = b->Material;
        point.m_combinedFriction = PhysicsMaterial::Combine(ma.Friction, ma.FrictionCombine, mb.Friction, mb.FrictionCombine);
        point.m_combinedRestitution =
            PhysicsMaterial::Combine(ma.Bounciness, ma.BounceCombine, mb.Bounciness, mb.BounceCombine);
        return false;
    }

    explicit Bullet(const PhysicsWorld& physics)
        : Dispatcher(&Configuration), World(&Dispatcher, &Broadphase, &Solver, &Configuration), Filter(physics) {
        Broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&Filter);
        // Static colliders sleep and are re-bounded by us when they move, instead of every step.
        World.setForceUpdateAllAabbs(false);
        // The query object is never added to the world; OverlapSphere moves it and passes it
        // straight to a contact test.
        QueryObject.setCollisionShape(&QuerySphere);
        // This Bullet hook is global and shared by all simulations, which works because
        // CombineMaterials reads only the two colliders in contact and no particular world.
        gContactAddedCallback = &CombineMaterials;
    }

    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher;
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World;
    PairFilter Filter;
    btSphereShape QuerySphere{1.0f};
    btCollisionObject QueryObject;
};

// ---- Creation and teardown ------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(World& world) {
    // Created on first use; later calls for the same world find the registered one.
    if (PhysicsWorld* found = Find(world)) return *found;
    auto physics = std::make_shared<PhysicsWorld>(world, Key{});
    PhysicsWorld& ref = *physics;
    // The step hook owns the simulation, so it goes when the world does, after every object has left it.
    world.AddHook(FramePhase::FixedStep, [physics] { physics->Step(physics->m_World->GetTime().DeltaTime); });
    // These hooks hold a plain reference, which stays valid because the FixedStep hook of the same
    // world owns the simulation.
    world.AddHook(FramePhase::Render, [&ref] { ref.ShowInterpolatedPoses(); }, -1000);
    world.AddHook(FramePhase::EndOfFrame, [&ref] { ref.RestoreSimulatedPoses(); }, -1000);
    return ref;
}

PhysicsWorld* PhysicsWorld::Find(const World& world) {
    for (const Registration& r : s_Registry)
        if (r.Owner == &world) return r.Physics;
    return nullptr;
}

uint32_t PhysicsWorld::NewId() { return ++s_LastId; }

PhysicsWorld::PhysicsWorld(World& world, Key)
    : m_World(&world), m_Bullet(std::make_unique<Bullet>(*this)), m_Contacts(std::make_unique<ContactTracker>()) {
    m_Bullet->World.setGravity(ToBt(m_Gravity));
    s_Registry.push_back({&world, this});
}

PhysicsWorld::~PhysicsWorld() {
    // Joints are cut loose first, since their constraints hold pointers to the bodies removed
    // further down.
    std::erase_if(s_Registry, [this](const Registration& r) { return r.Physics == this; });
    // Normally every component has left by now; whatever has not is cut loose so it never calls back.
    for (Joint* j : m_Joints) {
        TearDownJoint(*j);
        j->m_Physics = nullptr;
        j->m_Slot = SIZE_MAX;
    }
    for (Collider* c : m_Colliders) {
        if (IsStandalone(*c)) RemoveFromSimulation(*c->m_Standalone);
        c->m_InSimulation = false;
        c->m_Body = nullptr;
        c->m_Physics = nullptr;
        c->m_Slot = SIZE_MAX;
    }
    for (RigidBody* b : m_Bodies) {
        if (b->m_InWorld) m_Bullet->World.removeRigidBody(b->m_Body.get());
        b->m_InWorld = false;
        b->m_Solids.clear();
        // The body object belongs to its component and may live on, so it must not keep pointing
        // at a compound or collider shape.
        b->m_Body->setCollisionShape(b->m_EmptyShape.get());
        b->m_Physics = nullptr;
        b->m_Slot = SIZE_MAX;
    }
}

// ---- Settings ---------------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    // One bad component would spread through the velocities into every body's pose.
    if (!Finite(gravity)) {
        Log::Error("Physics: gravity ({}, {}, {}) is not finite; kept", gravity.x, gravity.y, gravity.z);
        return;
    }
    m_Gravity = gravity;
    m_Bullet->World.setGravity(ToBt(gravity));
    // AddBody switches Bullet's world gravity off per body, so each one has to be told of the
    // change.
    for (RigidBody* b : m_Bodies) b->ApplyGravity();
}

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
    // Refiltering takes every object out and adds it again, so an equal matrix is not worth
    // applying.
    if (matrix == m_Layers) return;
    m_Layers = matrix;
    RefilterAll();
}

void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    LayerMatrix matrix = m_Layers;
    // With a layer out of range Set changes nothing, the copy still equals the current matrix, and
    // no refiltering happens.
    matrix.Set(layerA, layerB, collide);
    SetLayerMatrix(matrix);
}

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    const uint64_t key = PairKey(a.m_Id, b.m_Id);
    // m_Ignored is kept sorted for binary search, so this position serves both to test for the key
    // and to insert it.
    const auto it = std::lower_bound(m_Ignored.begin(), m_Ignored.end(), key);
    const bool present = it != m_Ignored.end() && *it == key;
    if (present == ignore) return;
    if (ignore)
        m_Ignored.insert(it, key);
    else
        m_Ignored.erase(it);
    // Re-adding one side makes the broadphase judge its pairs again. Prefer a body: it is woken, so a resting
    // contact is found again at once.
    btCollisionObject* holderA = Holder(a);
    btCollisionObject* holderB = Holder(b);
    btCollisionObject* holder = holderA && holderA->getUserIndex() == KindBody ? holderA : holderB ? holderB : holderA;
    // Refiltering one side is enough, as a pair exists only once. A holder outside the broadphase
    // has no pairs yet and is judged when it is added.
    if (holder && holder->getBroadphaseHandle()) Refilter(*holder, holder == holderA ? LayerOf(a) : LayerOf(b));
}

bool PhysicsWorld::IsCollisionIgnored(const Collider& a, const Collider& b) const {
    return std::binary_search(m_Ignored.begin(), m_Ignored.end(), PairKey(a.m_Id, b.m_Id));
}

// The filter works on whole simulation objects, so one ignored combination of their colliders
// rules out the pair. A body is searched through all its solids, a standalone collider through its
// single id.
bool PhysicsWorld::IgnoredObjects(const btCollisionObject& x, const btCollisionObject& y) const {
    auto forEach = [](const btCollisionObject& o, auto&& fn) {
        if (o.getUserIndex() == KindCollider) {
            return fn(static_cast<const Collider*>(o.getUserPointer())->m_Id);
        }
        for (const Collider* c : static_cast<const RigidBody*>(o.getUserPointer())->m_Solids)
            if (fn(c->m_Id)) return true;
        return false;
    };
    return forEach(x, [&](uint32_t idX) {
        return forEach(y, [&](uint32_t idY) {
            return std::binary_search(m_Ignored.begin(), m_Ignored.end(), PairKey(idX, idY));
        });
    });
}

// ---- Registration -----------------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    c.m_Physics = this;
    c.m_Slot = m_Colliders.size();
    m_Colliders.push_back(&c);
    ++c.m_Epoch;
    c.m_ForceConvex = false;
    // The shape is built now, but attaching waits for the next sync: the body above may register
    // only after this collider.
    c.m_ShapeScale = ShapeScale(c.GetTransform());
    c.m_Shape = c.BuildShape(c.m_ShapeScale);
    c.m_ShapeDirty = false;
    c.m_NeedsAttach = true;
    m_AttachPending = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    // Must come before the shape is freed, because the simulation object or the body's shape still
    // points at it.
    Detach(c);
    ++c.m_Epoch;
    c.m_Shape.reset();
    const size_t slot = c.m_Slot;
    if (slot < m_Colliders.size() && m_Colliders[slot] == &c) {
        // Swap removal in constant time: taking A out of [A, B, C] leaves [C, B] with C's slot set
        // to 0. If c is the last one it only swaps with itself, and its slot is cleared
        // afterwards.
        m_Colliders[slot] = m_Colliders.back();
        m_Colliders[slot]->m_Slot = slot;
        m_Colliders.pop_back();
    }
    c.m_Slot = SIZE_MAX;
    c.m_NeedsAttach = false;
    c.m_Physics = nullptr;
}

void PhysicsWorld::ForgetCollider(Collider& c) {
    // The id may be in either half of a key, depending on which of the two ids was smaller.
    std::erase_if(m_Ignored, [id = c.m_Id](uint64_t key) { return (key >> 32) == id || (key & 0xffffffffu) == id; });
}

void PhysicsWorld::AddBody(RigidBody& b) {
    b.m_Physics = this;
    int depth = 0;
    for (const Transform* p = b.GetTransform().Parent(); p; p = p->Parent()) ++depth;
    b.m_Depth = depth;
    // Bodies stay sorted by depth, so WriteBack moves a parent before its children and the child's
    // own pose has the last word. upper_bound places a newcomer after its equals: depth 1 into
    // depths 0, 1, 1, 3 goes to slot 3.
    const auto at = std::upper_bound(m_Bodies.begin(), m_Bodies.end(), depth,
                                     [](int d, const RigidBody* other) { return d < other->m_Depth; });
    const size_t slot = static_cast<size_t>(at - m_Bodies.begin());
    m_Bodies.insert(at, &b);
    // Everything behind the insertion point has shifted, so its slots are renumbered.
    for (size_t i = slot; i < m_Bodies.size(); ++i) m_Bodies[i]->m_Slot = i;

    btRigidBody& rb = *b.m_Body;
    rb.setUserPointer(&b);
    rb.setUserIndex(KindBody);
    rb.setUserIndex3(static_cast<int>(b.m_Id));
    // Gravity is set per body by ApplyGravity; without this flag addRigidBody would overwrite it
    // with the world's value.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setSleepingThresholds(RigidBody::c_SleepLinearSpeed, RigidBody::c_SleepAngularSpeed);
    b.ApplyFields(m_LastStep);

    // It joins the simulation at the next sync, with the shape its colliders make by then.
    const Transform& t = b.GetTransform();
    b.TeleportTo(t.Position(), t.Rotation());
    // Records the pose just taken over, so the next sync does not mistake it for a move.
    b.m_SyncedVersion = t.Version();
    b.m_Layer = b.GetObject().Layer();
    b.m_ShapeDirty = true;
    b.m_InWorld = false;

    // Colliders below may belong to this body now.
    m_Scratch.clear();
    b.GetObject().GetComponentsInChildren<Collider>(m_Scratch);
    // Colliders not registered here have no slot; they look for their body when they are added.
    for (Collider* c : m_Scratch)
        if (c->m_Slot != SIZE_MAX) c->m_NeedsAttach = true;
    m_Scratch.clear();
    m_AttachPending = true;
    m_JointsPending = true;
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    // Constraints go before the body they refer to. Their joints stay registered and pending, so
    // they are built again if the body comes back.
    for (Joint* j : m_Joints)
        if (j->m_Constraint && (j->m_BodyA == &b || j->m_BodyB == &b)) TearDownJoint(*j);
    RemoveFromSimulation(*b.m_Body);
    b.m_InWorld = false;
    b.m_Body->setCollisionShape(b.m_EmptyShape.get());
    if (b.m_Compound) ClearCompound(*b.m_Compound);
    // Unlinked by hand, because Detach would rebuild the shape of the departing body once per
    // solid.
    for (Collider* s : b.m_Solids) {
        s->m_InSimulation = false;
        s->m_Body = nullptr;
        s->m_NeedsAttach = true;
    }
    b.m_Solids.clear();
    // Triggers that followed it, and colliders waiting for a shape, look for a body again.
    for (Collider* c : m_Colliders) {
        // The solids no longer name this body, so Detach below does not touch its shape again.
        if (c->m_Body != &b) continue;
        Detach(*c);
        c->m_NeedsAttach = true;
    }
    const size_t slot = b.m_Slot;
    if (slot < m_Bodies.size() && m_Bodies[slot] == &b) {
        m_Bodies.erase(m_Bodies.begin() + static_cast<std::ptrdiff_t>(slot));
        for (size_t i = slot; i < m_Bodies.size(); ++i) m_Bodies[i]->m_Slot = i;
    }
    b.m_Slot = SIZE_MAX;
    b.m_Physics = nullptr;
    b.m_ShowingDrawnPose = false;
    m_AttachPending = true;
}

void PhysicsWorld::AddJoint(Joint& j) {
    j.m_Physics = this;
    j.m_Slot = m_Joints.size();
    m_Joints.push_back(&j);
    // Only marked here; SyncJoints builds the constraint once the bodies are in the world.
    j.m_Pending = true;
    m_JointsPending = true;
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    TearDownJoint(j);
    // Cleared after TearDownJoint, which sets it for joints that are to be rebuilt.
    j.m_Pending = false;
    const size_t slot = j.m_Slot;
    if (slot < m_Joints.size() && m_Joints[slot] == &j) {
        m_Joints[slot] = m_Joints.back();
        m_Joints[slot]->m_Slot = slot;
        m_Joints.pop_back();
    }
    j.m_Slot = SIZE_MAX;
    j.m_Physics = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    // Trigger and solid pairs are different pairs: start afresh, from another simulation object. At once, so
    // a throw that also makes the body dynamic and spins it gets the inertia of its real shape.
    ++c.m_Epoch;
    Detach(c);
    Attach(c, FindBodyFor(c));
    PrepareBody(c.m_Body);
}

void PhysicsWorld::PrepareBody(RigidBody* body) {
    if (m_AttachPending) ResolveAttachments();
    // A body that has not joined yet is skipped; SyncBody rebuilds its dirty shape before adding
    // it.
    if (body && body->m_InWorld && body->m_ShapeDirty) RebuildBodyShape(*body);
}

void PhysicsWorld::MaterialChanged(Collider& c) {
    // New contact points combine by the collider's material; this is the fallback Bullet uses for the rest.
    btCollisionObject* holder = Holder(c);
    // A collider outside the simulation has nothing to update; Attach or the body's shape rebuild
    // passes the values on later.
    if (!holder) return;
    holder->setFriction(c.Material.Friction);
    holder->setRestitution(c.Material.Bounciness);
}

void PhysicsWorld::BodyModeChanged(RigidBody& b) {
    btRigidBody& rb = *b.m_Body;
    if (!b.m_InWorld) {
        b.ApplyMassProperties();
        return;
    }
    // Bullet sorts bodies into static and dynamic on insertion, and AddToSimulation derives the
    // filter flags from IsKinematic, so a change of mode needs removal and re-adding.
    RemoveFromSimulation(rb);
    b.ApplyMassProperties();
    // Wherever the transform is now is where the body starts, at rest.
    const Transform& t = b.GetTransform();
    b.TeleportTo(t.Position(), t.Rotation());
    b.m_SyncedVersion = t.Version();
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    for (Collider* s : b.m_Solids) {
        // A triangle mesh must turn into a hull when its body becomes dynamic and may turn back
        // when it becomes kinematic. Only a flag is set here; the next sync rebuilds the shape.
        const bool convex = s->IsConcave() && !b.IsKinematic;
        if (s->m_ForceConvex != convex) {
            s->m_ForceConvex = convex;
            s->m_ShapeDirty = true;
        }
    }
    b.ApplyContinuousCollision();
    AddToSimulation(rb, b.m_Layer);
    rb.activate(true);
}

// ---- Attachment -------------------------------------------------------------------------------------------

RigidBody* PhysicsWorld::FindBodyFor(const Collider& collider) {
    // Starts at the collider's own object and climbs, so the nearest registered body wins. A body
    // without a slot is not in a simulation and is passed over.
    for (const Object* o = &collider.GetObject(); o; o = o->Parent()) {
        const size_t count = o->ComponentCount();
        for (size_t i = 0; i < count; ++i) {
            auto* body = dynamic_cast<RigidBody*>(o->ComponentAt(i));
            if (body && body->m_Slot != SIZE_MAX) return body;
        }
    }
    return nullptr;
}

bool PhysicsWorld::IsStandalone(const Collider& c) {
    // Judged by the broadphase handle and not by the pointer, because the object is kept for reuse
    // after it leaves the simulation.
    return c.m_Standalone && c.m_Standalone->getBroadphaseHandle() != nullptr;
}

// The Bullet object that stands for this collider now: its own, or that of its body once the body
// is in the world.
btCollisionObject* PhysicsWorld::Holder(const Collider& c) {
    if (!c.m_InSimulation) return nullptr;
    if (IsStandalone(c)) return c.m_Standalone.get();
    return c.m_Body && c.m_Body->m_InWorld ? c.m_Body->m_Body.get() : nullptr;
}

int PhysicsWorld::LayerOf(const Collider& c) {
    // A solid takes on the layer of its body in the broadphase; a trigger or a lone collider uses
    // its own.
    return c.m_Body && !IsStandalone(c) ? c.m_Body->m_Layer : c.GetObject().Layer();
}

void PhysicsWorld::ResolveAttachments() {
    // Cleared before the loop so that a request raised during it is kept for the next pass.
    m_AttachPending = false;
    for (size_t i = 0; i < m_Colliders.size(); ++i) {
        Collider& c = *m_Colliders[i];
        if (!c.m_NeedsAttach) continue;
        c.m_NeedsAttach = false;
        Attach(c, FindBodyFor(c));
    }
}

void PhysicsWorld::Attach(Collider& c, RigidBody* body) {
    // Triggers get their own simulation object even below a body, because a body's shape holds
    // only its solids.
    const bool standalone = !body || c.IsTrigger;
    if (c.m_InSimulation && c.m_Body == body && standalone == IsStandalone(c)) return;
    Detach(c);

    // A triangle mesh cannot move dynamically: under a dynamic body it is built convex.
    const bool convex = !standalone && c.IsConcave() && body->IsDynamic();
    // Rebuilt at once on a change in either direction, so a mesh that leaves a dynamic body gets
    // its triangles back.
    if (convex != c.m_ForceConvex) {
        c.m_ForceConvex = convex;
        if (convex)
            Log::Warning("Collider on '{}': a triangle mesh on a dynamic body is simulated as its convex hull",
                         c.GetObject().Name());
        c.m_Shape = c.BuildShape(c.m_ShapeScale);
    }
    // Set even when no shape exists, so the collider knows its body while it waits; m_InSimulation
    // stays false in that case.
    c.m_Body = body;
    c.m_SyncedVersion = c.GetTransform().Version();
    c.m_Layer = c.GetObject().Layer();
    if (!c.m_Shape) return;  // nothing to collide with until it gets a shape

    if (!standalone) {
        body->m_Solids.push_back(&c);
        // The body's shape is about to be rebuilt from the stored poses, so only the stored pose
        // is updated here.
        UpdateChildPose(c, false);
        body->m_ShapeDirty = true;
    } else {
        if (!c.m_Standalone) {
            c.m_Standalone = std::make_unique<btCollisionObject>();
            c.m_Standalone->setUserPointer(&c);
            c.m_Standalone->setUserIndex(KindCollider);
        }
        btCollisionObject& o = *c.m_Standalone;
        o.setCollisionShape(c.m_Shape.get());
        o.setWorldTransform(ToBt(c.GetTransform().TransformPoint(c.Center), c.GetTransform().Rotation()));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        o.setFriction(c.Material.Friction);
        o.setRestitution(c.Material.Bounciness);
        AddToSimulation(o, c.m_Layer);
    }
    c.m_InSimulation = true;
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.m_InSimulation) {
        if (IsStandalone(c)) {
            RemoveFromSimulation(*c.m_Standalone);
        } else if (RigidBody* body = c.m_Body) {
            std::erase(body->m_Solids, &c);
            // At once: the body's shape must not keep pointing at a shape that may be freed next.
            RebuildBodyShape(*body);
        }
    }
    c.m_InSimulation = false;
    c.m_Body = nullptr;
}

void PhysicsWorld::RebuildShape(Collider& c) {
    c.m_ShapeDirty = false;
    const Transform& t = c.GetTransform();
    c.m_ShapeScale = ShapeScale(t);
    c.m_SyncedVersion = t.Version();
    std::unique_ptr<btCollisionShape> fresh = c.BuildShape(c.m_ShapeScale);
    // Outside the simulation nothing refers to the old shape, so it can be replaced directly. A
    // shape appearing for a registered collider makes it worth attaching.
    if (!c.m_InSimulation) {
        c.m_Shape = std::move(fresh);
        if (c.m_Shape && c.m_Slot != SIZE_MAX) {
            c.m_NeedsAttach = true;
            m_AttachPending = true;
        }
        return;
    }
    // Detaching lets go of the old shape before it is freed; since Detach also clears m_Body, the
    // pointer is saved first.
    if (!fresh) {
        RigidBody* body = c.m_Body;
        Detach(c);
        c.m_Shape.reset();
        c.m_Body = body;  // still its body, waiting for a shape
        return;
    }
    // The old shape lives until nothing in the simulation refers to it.
    const std::unique_ptr<btCollisionShape> old = std::exchange(c.m_Shape, std::move(fresh));
    if (IsStandalone(c)) {
        btCollisionObject& o = *c.m_Standalone;
        // Waking must come first: it finds the neighbours through the contact manifolds, which the
        // pair cleaning destroys.
        WakeTouching(o);
        // Pair algorithms and manifolds remember the shape they were made for.
        m_Bullet->Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(),
                                                                            &m_Bullet->Dispatcher);
        o.setCollisionShape(c.m_Shape.get());
        o.setWorldTransform(ToBt(t.TransformPoint(c.Center), t.Rotation()));
        m_Bullet->World.updateSingleAabb(&o);
    } else {
        UpdateChildPose(c, false);
        RebuildBodyShape(*c.m_Body);
    }
}

// Points the body at a shape made from its current solids and then refreshes all that depends on
// the shape: mass, continuous collision and bounds. Call it after every change to m_Solids or to a
// solid's shape.
void PhysicsWorld::RebuildBodyShape(RigidBody& b) {
    b.m_ShapeDirty = false;
    btRigidBody& rb = *b.m_Body;
    if (b.m_InWorld) {
        WakeTouching(rb);
        m_Bullet->Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(),
                                                                            &m_Bullet->Dispatcher);
    }
    if (b.m_Compound) ClearCompound(*b.m_Compound);

    btCollisionShape* shape = b.m_EmptyShape.get();
    // A lone solid at the body's origin is used directly, sparing the compound. ColliderOf relies
    // on this by taking the first solid when the shape is not a compound.
    if (b.m_Solids.size() == 1 && NearlyIdentity(b.m_Solids[0]->m_ChildPosition, b.m_Solids[0]->m_ChildRotation)) {
        shape = b.m_Solids[0]->m_Shape.get();
    } else if (!b.m_Solids.empty()) {
        if (!b.m_Compound)
            b.m_Compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.m_Solids.size()));
        // Children go in by the order of m_Solids, so a compound child index is also an index into
        // that list.
        for (const Collider* s : b.m_Solids)
            b.m_Compound->addChildShape(ToBt(s->m_ChildPosition, s->m_ChildRotation), s->m_Shape.get());
        b.m_Compound->recalculateLocalAabb();
        shape = b.m_Compound.get();
    }
    rb.setCollisionShape(shape);
    if (!b.m_Solids.empty()) {
        rb.setFriction(b.m_Solids[0]->Material.Friction);
        rb.setRestitution(b.m_Solids[0]->Material.Bounciness);
    }
    b.ApplyMassProperties();
    b.ApplyContinuousCollision();
    if (b.m_InWorld) m_Bullet->World.updateSingleAabb(&rb);
}

void PhysicsWorld::ClearCompound(btCompoundShape& compound) {
    // Counting down always removes the last child, so no index shifts under the loop. The child
    // shapes belong to their colliders and are not freed.
    for (int i = compound.getNumChildShapes(); i-- > 0;) compound.removeChildShapeByIndex(i);
}

bool PhysicsWorld::UpdateChildPose(Collider& c, bool applyToShape) {
    const Transform& bodyTransform = c.m_Body->GetTransform();
    const Transform& t = c.GetTransform();
    // The pose is relative to the body without its scale, as Bullet bodies have none; scale is
    // already in the shape and in the transformed centre.
    const Quaternion toBody = glm::inverse(bodyTransform.Rotation());
    const Vector3 position = toBody * (t.TransformPoint(c.Center) - bodyTransform.Position());
    const Quaternion rotation = glm::normalize(toBody * t.Rotation());
    const Vector3 dp = position - c.m_ChildPosition;
    // Rounding while a body moves changes the computed pose slightly; without a tolerance each
    // such move would refresh the mass and bounds.
    if (glm::dot(dp, dp) < c_PoseEpsilon * c_PoseEpsilon &&
        std::abs(glm::dot(rotation, c.m_ChildRotation)) > 1.0f - c_PoseEpsilon)
        return false;
    c.m_ChildPosition = position;
    c.m_ChildRotation = rotation;
    if (!applyToShape) return true;

    RigidBody& body = *c.m_Body;
    const auto it = std::find(body.m_Solids.begin(), body.m_Solids.end(), &c);
    const int index = static_cast<int>(it - body.m_Solids.begin());
    // The compound can be edited in place only if it is the live shape and its children match
    // m_Solids; otherwise the whole shape is rebuilt later.
    if (body.m_Compound && body.m_Body->getCollisionShape() == body.m_Compound.get() && !body.m_ShapeDirty &&
        index < body.m_Compound->getNumChildShapes()) {
        // The same shapes in a new arrangement: no pair needs cleaning.
        body.m_Compound->updateChildTransform(index, ToBt(position, rotation), true);
        body.ApplyMassProperties();
        if (body.m_InWorld) m_Bullet->World.updateSingleAabb(body.m_Body.get());
    } else {
        body.m_ShapeDirty = true;
    }
    return true;
}

// ---- Simulation objects -----------------------------------------------------------------------------------

void PhysicsWorld::AddToSimulation(btCollisionObject& o, int layer) {
    const int group = static_cast<int>(LayerBit(layer));
    const int mask = static_cast<int>(m_Layers.Mask(std::clamp(layer, 0, LayerCount - 1)));
    if (o.getUserIndex() == KindBody) {
        auto& body = *static_cast<RigidBody*>(o.getUserPointer());
        // Recomputed at each insertion, so re-adding the body after a mode change is enough to
        // update the pair rules.
        o.setUserIndex2(FlagHasBody | (body.IsKinematic ? 0 : FlagDynamic));
        m_Bullet->World.addRigidBody(static_cast<btRigidBody*>(&o), group, mask);
        return;
    }
    const auto& c = *static_cast<Collider*>(o.getUserPointer());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    int filter = 0;
    if (c.IsTrigger) {
        // Bullet still finds the contacts of a trigger but does not push anything away.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        filter |= FlagTrigger;
        o.setCustomDebugColor(btVector3(1.0f, 0.85f, 0.2f));
    } else {
        o.removeCustomDebugColor();
    }
    if (c.m_Body) {
        // Follows its body: moved from its transform each step, always awake.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        filter |= FlagHasBody;
        // Gives the trigger its body's id, so PairFilter drops pairs with that body and with its
        // other triggers.
        o.setUserIndex3(static_cast<int>(c.m_Body->m_Id));
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Static: asleep, so it costs nothing until something awake comes near; we re-bound it when it moves.
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.setUserIndex3(0);
        o.forceActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    o.setUserIndex2(filter);
    m_Bullet->World.addCollisionObject(&o, group, mask);
}

void PhysicsWorld::RemoveFromSimulation(btCollisionObject& o) {
    // Removing twice is harmless: without a broadphase handle there is nothing to do. Neighbours
    // are woken while their contacts still exist.
    if (!o.getBroadphaseHandle()) return;
    WakeTouching(o);
    if (o.getUserIndex() == KindBody)
        m_Bullet->World.removeRigidBody(static_cast<btRigidBody*>(&o));
    else
        m_Bullet->World.removeCollisionObject(&o);
}

void PhysicsWorld::Refilter(btCollisionObject& o, int layer) {
    if (!o.getBroadphaseHandle()) return;
    RemoveFromSimulation(o);
    AddToSimulation(o, layer);
    // A body resting against something must look again at once, or the contact would read as ended.
    if (o.getUserIndex() == KindBody) o.activate(true);
}

void PhysicsWorld::RefilterAll() {
    for (RigidBody* b : m_Bodies)
        if (b->m_InWorld) Refilter(*b->m_Body, b->m_Layer);
    // Attached solids need no pass of their own, as refiltering their body covers them.
    for (Collider* c : m_Colliders)
        if (IsStandalone(*c)) Refilter(*c->m_Standalone, c->m_Layer);
}

void PhysicsWorld::UpdateBounds(btCollisionObject& o) {
    if (o.getBroadphaseHandle()) m_Bullet->World.updateSingleAabb(&o);
}

void PhysicsWorld::WakeTouching(const btCollisionObject& o) {
    // A body asleep on something that goes or changes shape must look again, or it would sleep on in the air.
    if (!o.getBroadphaseHandle() || !o.hasContactResponse()) return;
    btDispatcher& dispatcher = m_Bullet->Dispatcher;
    for (int i = 0, count = dispatcher.getNumManifolds(); i < count; ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        // Picks the other side of a manifold that involves this object, or null. Only sleeping
        // dynamic objects are woken.
        const btCollisionObject* other = m.getBody0() == &o ? m.getBody1() : m.getBody1() == &o ? m.getBody0() : nullptr;
        if (other && !other->isStaticOrKinematicObject() && other->getActivationState() == ISLAND_SLEEPING)
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject& object, int childIndex) {
    switch (object.getUserIndex()) {
        case KindCollider: return static_cast<Collider*>(object.getUserPointer());
        case KindBody: {
            const auto& body = *static_cast<const RigidBody*>(object.getUserPointer());
            const auto& solids = body.m_Solids;
            if (solids.empty()) return nullptr;
            // Child indices are those of the compound; a single shape (or a triangle index) means the first.
            const bool compound = body.m_Body->getCollisionShape()->isCompound();
            // An index outside the list, or -1 for none, falls through to the first solid.
            if (compound && childIndex >= 0 && static_cast<size_t>(childIndex) < solids.size())
                return solids[static_cast<size_t>(childIndex)];
            return solids.front();
        }
        default: return nullptr;
    }
}

// ---- Stepping ---------------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps. m_Stepping
    // stays set through Dispatch, so a nested call from there cannot start a second step.
    if (!(dt > 0.0f) || m_Stepping) return;
    m_Stepping = true;
    const Clock::time_point t0 = Clock::now();
    m_LastStep = dt;
    m_RenderAccumulator -= dt;
    Sync(dt, true);
    const Clock::time_point t1 = Clock::now();
    // One step of exactly dt: no sub-stepping, so FixedUpdate forces line up with steps.
    m_Bullet->World.stepSimulation(dt, 0, dt);
    const Clock::time_point t2 = Clock::now();
    WriteBack();
    const Clock::time_point t3 = Clock::now();
    // Swept triggers are added between Collect and Finish, so they count as part of this step's
    // contacts. Dispatch comes last, when the transforms already hold the new poses.
    m_Contacts->Begin();
    m_Contacts->Collect(m_Bullet->Dispatcher);
    SweepFastBodies();
    m_Contacts->Finish();
    m_Contacts->Dispatch();
    const Clock::time_point t4 = Clock::now();
    m_Stepping = false;

    m_Stats.Bodies = m_Bodies.size();
    m_Stats.Colliders = m_Colliders.size();
    m_Stats.TouchingPairs = m_Contacts->TouchingPairs();
    m_Stats.SyncSeconds = Seconds(t0, t1);
    m_Stats.SimulateSeconds = Seconds(t1, t2);
    m_Stats.WriteBackSeconds = Seconds(t2, t3);
    m_Stats.ContactSeconds = Seconds(t3, t4);
}

// Brings the simulation up to date without advancing it: the per-step velocity, damping and start
// positions are left alone.
void PhysicsWorld::SyncTransforms() { Sync(m_LastStep, false); }

void PhysicsWorld::Sync(float dt, bool forStep) {
    // Attachments are resolved again after the colliders, since a rebuilt shape or a new parent
    // can raise fresh requests. Bodies follow, as colliders mark their shapes dirty, and joints
    // come last because they need bodies that are already in the world.
    if (m_AttachPending) ResolveAttachments();
    for (size_t i = 0; i < m_Colliders.size(); ++i) SyncCollider(*m_Colliders[i]);
    if (m_AttachPending) ResolveAttachments();
    for (RigidBody* b : m_Bodies) SyncBody(*b, dt, forStep);
    if (m_JointsPending) SyncJoints();
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (c.m_ShapeDirty) RebuildShape(c);
    if (!c.m_InSimulation) return;
    const Transform& t = c.GetTransform();
    const uint64_t version = t.Version();
    if (version != c.m_SyncedVersion) {
        c.m_SyncedVersion = version;
        if (ShapeScale(t) != c.m_ShapeScale) {
            RebuildShape(c);
            // The rebuild may have found no shape and taken the collider out.
            if (!c.m_InSimulation) return;
        }
        // Re-parented under another body (or out from under its own)?
        const bool moved = c.m_Body ? &c.GetObject() != &c.m_Body->GetObject() && !t.IsChildOf(c.m_Body->GetTransform())
                                    : FindBodyFor(c) != nullptr;
        if (moved) {
            c.m_NeedsAttach = true;
            m_AttachPending = true;
            return;
        }
        if (IsStandalone(c)) {
            c.m_Standalone->setWorldTransform(ToBt(t.TransformPoint(c.Center), t.Rotation()));
            m_Bullet->World.updateSingleAabb(c.m_Standalone.get());
        } else if (&c.GetObject() != &c.m_Body->GetObject()) {
            // A solid on the body's own object moves along with it, so only solids on child
            // objects can shift within the body.
            UpdateChildPose(c, true);
        }
    }
    if (IsStandalone(c)) {
        const int layer = c.GetObject().Layer();
        if (layer != c.m_Layer) {
            c.m_Layer = layer;
            Refilter(*c.m_Standalone, layer);
        }
    }
}

void PhysicsWorld::SyncBody(RigidBody& b, float dt, bool forStep) {
    btRigidBody& rb = *b.m_Body;
    // The shape is completed before insertion, so the body never enters the world with an outdated
    // mass or bounds.
    if (b.m_ShapeDirty) RebuildBodyShape(b);
    if (!b.m_InWorld) {
        AddToSimulation(rb, b.m_Layer);
        b.m_InWorld = true;
    }
    const Transform& t = b.GetTransform();
    const uint64_t version = t.Version();
    if (version != b.m_SyncedVersion) {
        b.m_SyncedVersion = version;
        if (b.IsKinematic)
            rb.setWorldTransform(ToBt(t.Position(), t.Rotation()));  // the step derives its velocity from the move
        else
            b.TeleportTo(t.Position(), t.Rotation());
    }
    const int layer = b.GetObject().Layer();
    if (layer != b.m_Layer) {
        b.m_Layer = layer;
        Refilter(rb, layer);
    }
    if (!forStep) return;
    if (dt != b.m_DampingStep) b.ApplyDamping(dt);
    if (b.IsKinematic) {
        // Bullet's interpolation transform still holds the pose of the previous step, so the
        // difference is this step's move: 0.1 units in 0.02 seconds gives 5 units per second.
        b.m_PreStepVelocity = (FromBt(rb.getWorldTransform().getOrigin()) -
                               FromBt(rb.getInterpolationWorldTransform().getOrigin())) / dt;
    } else {
        b.ClampAngularSpeed();
        b.m_PreStepVelocity = FromBt(rb.getLinearVelocity());
    }
    // SweepFastBodies uses this as the start of the step's path, so it must be read before the
    // simulation runs.
    b.m_PreStepPosition = FromBt(rb.getWorldTransform().getOrigin());
}

void PhysicsWorld::WriteBack() {
    for (RigidBody* b : m_Bodies) {
        if (!b->m_InWorld || b->IsKinematic) continue;
        btRigidBody& rb = *b->m_Body;
        // A sleeping body makes both poses equal, so interpolation holds it still instead of
        // replaying its last move.
        if (!rb.isActive()) {
            b->m_PreviousPosition = b->m_CurrentPosition;
            b->m_PreviousRotation = b->m_CurrentRotation;
            continue;
        }
        b->ClampAngularSpeed();
        const btTransform& pose = rb.getWorldTransform();
        b->m_PreviousPosition = b->m_CurrentPosition;
        b->m_PreviousRotation = b->m_CurrentRotation;
        b->m_CurrentPosition = FromBt(pose.getOrigin());
        b->m_CurrentRotation = glm::normalize(FromBt(pose.getRotation()));
        b->GetTransform().SetPositionAndRotation(b->m_CurrentPosition, b->m_CurrentRotation);
    }
    // Only now, once parents have moved their children too, are the new transform versions our own doing.
    for (RigidBody* b : m_Bodies)
        if (b->m_InWorld && !b->IsKinematic && b->m_Body->isActive()) AbsorbOwnMoves(*b);
}

void PhysicsWorld::SweepFastBodies() {
    // Bullet's continuous detection stops fast bodies at solids but lets them skip through a thin trigger
    // within one step; sweep their ball along the step's path and count the triggers it crossed as touched.
    for (RigidBody* b : m_Bodies) {
        btRigidBody& rb = *b->m_Body;
        // A motion threshold of zero means continuous collision is off for this body, so no sweep
        // is needed.
        if (!b->m_InWorld || b->IsKinematic || b->m_Solids.empty() || rb.getCcdMotionThreshold() <= 0.0f) continue;
        const btVector3 from = ToBt(b->m_PreStepPosition);
        const btVector3 to = rb.getWorldTransform().getOrigin();
        // Squared lengths are compared to save a root; a body that moved less than its threshold
        // is left to the ordinary contacts.
        if ((to - from).length2() <= rb.getCcdSquareMotionThreshold()) continue;
        m_Bullet->QuerySphere.setUnscaledRadius(rb.getCcdSweptSphereRadius());
        // The sweep stands for the whole body, and its touches are reported under the first solid.
        Bullet::TriggerSweep sweep(m_Bullet->Broadphase, rb, *b->m_Solids.front(), *m_Contacts);
        m_Bullet->World.convexSweepTest(&m_Bullet->QuerySphere, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), sweep);
    }
}

void PhysicsWorld::AbsorbOwnMoves(RigidBody& b) {
    // Stamping the current versions marks these moves as known, so the next sync does not teleport
    // the body back to its own pose.
    b.m_SyncedVersion = b.GetTransform().Version();
    for (Collider* s : b.m_Solids) s->m_SyncedVersion = s->GetTransform().Version();
}

void PhysicsWorld::ShowInterpolatedPoses() {
    // Mirrors the world's fixed-step accumulator: the time since the last step, as a fraction of a step.
    m_RenderAccumulator = std::clamp(m_RenderAccumulator + m_World->GetTime().DeltaTime, 0.0, double(m_LastStep));
    // With a step of 0.02 and a frame of 0.03, starting from zero, Step leaves -0.02 and the frame
    // brings it to 0.01, so alpha is 0.5: halfway from the previous pose to the current one.
    const float alpha = static_cast<float>(m_RenderAccumulator / m_LastStep);
    for (RigidBody* b : m_Bodies) {
        if (b->Interpolation != RigidBodyInterpolation::Interpolate || !b->m_InWorld || b->IsKinematic) continue;
        Transform& t = b->GetTransform();
        if (t.Version() != b->m_SyncedVersion) continue;  // moved by game code since the step: that wins
        t.SetPositionAndRotation(glm::mix(b->m_PreviousPosition, b->m_CurrentPosition, alpha),
                                 glm::slerp(b->m_PreviousRotation, b->m_CurrentRotation, alpha));
        // Lets RestoreSimulatedPoses see whether anyone moved the object while the drawn pose was
        // showing.
        b->m_DrawnVersion = t.Version();
        b->m_ShowingDrawnPose = true;
    }
}

void PhysicsWorld::RestoreSimulatedPoses() {
    for (RigidBody* b : m_Bodies) {
        if (!b->m_ShowingDrawnPose) continue;
        b->m_ShowingDrawnPose = false;
        Transform& t = b->GetTransform();
        // A different version means the object was moved after drawing; that move is kept, and the
        // next sync carries it into the simulation.
        if (t.Version() != b->m_DrawnVersion) continue;
        t.SetPositionAndRotation(b->m_CurrentPosition, b->m_CurrentRotation);
        AbsorbOwnMoves(*b);
    }
}

// ---- Joints -----------------------------------------------------------------------------------------------

void PhysicsWorld::SyncJoints() {
    // Joints that still cannot be built keep their own pending flag and are tried again when
    // something, such as AddBody, raises this one.
    m_JointsPending = false;
    for (Joint* j : m_Joints)
        if (j->m_Pending) CreateJoint(*j);
}

void PhysicsWorld::CreateJoint(Joint& j) {
    RigidBody* self = j.m_Self.Get();
    // Returning with m_Pending still set is how a joint waits for its body to enter the world.
    if (!self || self->IsDestroyed() || !self->m_InWorld) return;
    RigidBody* connected = nullptr;
    if (j.m_HasConnected) {
        connected = j.ConnectedBody.Get();
        if (!connected || !connected->m_InWorld) return;  // waits for it; gone for good if destroyed
    }
    btRigidBody& a = *self->m_Body;
    btRigidBody& b = connected ? *connected->m_Body : btTypedConstraint::getFixedBody();
    j.m_Constraint = j.BuildConstraint(a, b, ToBt(j.m_FramePositionA, j.m_FrameRotationA),
                                       ToBt(j.m_FramePositionB, j.m_FrameRotationB));
    if (!j.m_Constraint) return;
    j.m_Pending = false;
    j.m_BodyA = self;
    j.m_BodyB = connected;
    // Bullet's second argument turns off collisions between the two linked bodies, hence the
    // negation.
    m_Bullet->World.addConstraint(j.m_Constraint.get(), !j.EnableCollision);
    if (!j.EnableCollision) {
        // Contacts made before the joint existed would otherwise linger.
        m_Bullet->Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(a.getBroadphaseHandle(),
                                                                            &m_Bullet->Dispatcher);
    }
    // Sleeping bodies would not react to the new constraint until something else woke them.
    a.activate(true);
    if (connected) b.activate(true);
}

void PhysicsWorld::TearDownJoint(Joint& j) {
    if (!j.m_Constraint) return;
    // Taken out of the world before it is freed, as Bullet keeps only a pointer to it.
    m_Bullet->World.removeConstraint(j.m_Constraint.get());
    j.m_Constraint.reset();
    j.m_BodyA = j.m_BodyB = nullptr;
    // Left pending so the joint is rebuilt when its bodies allow; RemoveJoint clears this for a
    // joint that is leaving.
    j.m_Pending = true;
    m_JointsPending = true;
}

// ---- Queries ----------------------------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask layerMask, TriggerHits triggers) {
    Vector3 from, to;
    // Checked before syncing, so an unusable ray costs nothing and leaves hit untouched.
    if (!PrepareRay(origin, direction, maxDistance, from, to)) return false;
    SyncTransforms();
    Bullet::ClosestRay ray({layerMask, triggers});
    m_Bullet->World.rayTest(ToBt(from), ToBt(to), ray);
    if (!ray.Hit) return false;
    hit.Collider = ray.Hit;
    hit.Body = ray.Hit->AttachedBody();
    hit.Object = &ray.Hit->GetObject();
    hit.Point = from + (to - from) * ray.m_closestHitFraction;
    hit.Normal = glm::normalize(FromBt(ray.Normal));
    hit.Distance = glm::length(to - from) * ray.m_closestHitFraction;
    return true;
}

size_t PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& out,
                                float maxDistance, LayerMask layerMask, TriggerHits triggers) {
    out.clear();
    Vector3 from, to;
    if (!PrepareRay(origin, direction, maxDistance, from, to)) return 0;
    SyncTransforms();
    Bullet::AllRays ray({layerMask, triggers}, out, from, to);
    m_Bullet->World.rayTest(ToBt(from), ToBt(to), ray);
    // Bullet reports hits in the order it visits objects, so they are sorted from nearest to
    // farthest.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
    return out.size();
}

size_t PhysicsWorld::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& out,
                                   LayerMask layerMask, TriggerHits triggers) {
    out.clear();
    if (!Finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return 0;
    SyncTransforms();
    // SweepFastBodies uses the same sphere, so each user sets the radius right before its test.
    m_Bullet->QuerySphere.setUnscaledRadius(radius);
    m_Bullet->QueryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    Bullet::SphereOverlap overlap({layerMask, triggers}, out);
    m_Bullet->World.contactTest(&m_Bullet->QueryObject, overlap);
    return out.size();
}

bool PhysicsWorld::PrepareRay(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& from,
                              Vector3& to) {
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. An infinite maxDistance is allowed and is cut to
    // c_FarDistance below.
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    from = origin;
    // Dividing by the length makes distances independent of the direction's size: (0, 3, 4) with
    // maxDistance 10 ends at (0, 6, 8) from the origin.
    to = origin + direction / length * std::min(maxDistance, c_FarDistance);
    return true;
}

void PhysicsWorld::DebugLines(std::vector<DebugLine>& out) {
    out.clear();
    SyncTransforms();
    Bullet::DebugDrawer drawer(out);
    m_Bullet->World.setDebugDrawer(&drawer);
    m_Bullet->World.debugDrawWorld();
    // The drawer lives on this stack frame, so the world must let go of it before the function
    // returns.
    m_Bullet->World.setDebugDrawer(nullptr);
}

}  // namespace engine
