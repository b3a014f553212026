/*
 * Turns the contact points Bullet reports in a step into enter, stay and exit callbacks. Begin
 * makes the last step's pairs the baseline, Collect and AddSwept add points through AddPoint, and
 * Finish sorts the pairs by key and merges duplicates; Dispatch relies on that order to compare
 * both steps in one pass. It first records the events, then runs the callbacks, checking pairs
 * again around them because a callback may destroy or disable a collider. The calls must come in
 * this order.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine {

void ContactTracker::Begin() {
    m_Previous.swap(m_Current);
    // Entries hold indices into their pair list, so both must be swapped together; swapping also
    // keeps the allocated storage for reuse.
    m_PreviousOrder.swap(m_CurrentOrder);
    m_Current.clear();
    m_CurrentOrder.clear();
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold.getNumContacts();
        if (points == 0) continue;
        const btCollisionObject& object0 = *manifold.getBody0();
        const btCollisionObject& object1 = *manifold.getBody1();
        // A resting pair is still recorded, so falling asleep causes no exit; Dispatch merely
        // withholds its stay callbacks.
        const bool awake = object0.isActive() || object1.isActive();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold.getContactPoint(p);
            // The child indices tell which collider of a compound body touched.
            Collider* c0 = PhysicsWorld::ColliderOf(object0, point.m_index0);
            Collider* c1 = PhysicsWorld::ColliderOf(object1, point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const Vector3 where = 0.5f * (bullet::FromBt(point.getPositionWorldOnA()) +
                                          bullet::FromBt(point.getPositionWorldOnB()));
            // Bullet's normal points from body 1 toward body 0.
            const Vector3 normal = bullet::FromBt(point.m_normalWorldOnB);
            // The lower id goes first so that a pair gets the same key whichever way round Bullet
            // reports it; swapping the colliders means negating the normal, which must point
            // toward the first.
            if (c0->ColliderId() < c1->ColliderId())
                AddPoint(*c0, *c1, where, normal, point.getDistance(), awake);
            else
                AddPoint(*c1, *c0, where, -normal, point.getDistance(), awake);
        }
    }
}

void ContactTracker::AddSwept(Collider& mover, Collider& trigger, const Vector3& point,
                              const Vector3& normalTowardMover) {
    // If Collect already found this pair, the sweep may add a second record, which Finish folds
    // in.
    if (mover.ColliderId() < trigger.ColliderId())
        AddPoint(mover, trigger, point, normalTowardMover, 0.0f, true);
    else
        AddPoint(trigger, mover, point, -normalTowardMover, 0.0f, true);
}

void ContactTracker::AddPoint(Collider& a, Collider& b, const Vector3& point, const Vector3& normalTowardA,
                              float separation, bool awake) {
    // Ids 3 and 7 give 3 * 2^32 + 7, so sorting by key sorts by the lower id, then the higher.
    const uint64_t key = (uint64_t{a.ColliderId()} << 32) | b.ColliderId();
    // Points of one manifold arrive together: extend the pair just added rather than adding duplicates.
    if (m_Current.empty() || m_Current.back().Key != key) {
        Pair& pair = m_Current.emplace_back();
        pair.Key = key;
        pair.A = &a;
        pair.B = &b;
        pair.EpochA = a.m_Epoch;
        pair.EpochB = b.m_Epoch;
        // A collider with no body counts as standing still.
        pair.VelocityA = a.m_Body ? a.m_Body->m_PreStepVelocity : Vector3(0.0f);
        pair.VelocityB = b.m_Body ? b.m_Body->m_PreStepVelocity : Vector3(0.0f);
        pair.Trigger = a.IsTrigger || b.IsTrigger;
    }
    Pair& pair = m_Current.back();
    pair.Awake = pair.Awake || awake;
    // Points beyond the fourth are dropped, but still count for Awake above.
    if (pair.PointCount < c_MaxPoints) pair.Points[pair.PointCount++] = {point, normalTowardA, separation};
}

void ContactTracker::Finish() {
    // The index breaks ties, so among equal keys the pair collected first comes first and is the
    // one kept.
    for (uint32_t i = 0; i < m_Current.size(); ++i) m_CurrentOrder.push_back({m_Current[i].Key, i});
    std::sort(m_CurrentOrder.begin(), m_CurrentOrder.end(),
              [](const Entry& x, const Entry& y) { return x.Key < y.Key || (x.Key == y.Key && x.Index < y.Index); });
    // One pair can come from several manifolds (children of compounds): fold them into the first.
    size_t out = 0;
    // Compacts in place: keys 5, 5, 9 become 5, 9 with out at 2. out never passes i, so no unread
    // entry is overwritten.
    for (size_t i = 0; i < m_CurrentOrder.size(); ++i) {
        if (out > 0 && m_CurrentOrder[i].Key == m_CurrentOrder[out - 1].Key) {
            Pair& kept = m_Current[m_CurrentOrder[out - 1].Index];
            const Pair& extra = m_Current[m_CurrentOrder[i].Index];
            kept.Awake = kept.Awake || extra.Awake;
            for (uint8_t p = 0; p < extra.PointCount && kept.PointCount < c_MaxPoints; ++p)
                kept.Points[kept.PointCount++] = extra.Points[p];
            continue;
        }
        m_CurrentOrder[out++] = m_CurrentOrder[i];
    }
    m_CurrentOrder.resize(out);
}

void ContactTracker::Dispatch() {
    // Diff the two sorted lists. A pair whose collider was disabled, re-enabled or switched between trigger
    // and solid since (its epoch moved) ends silently and, if still touching, enters afresh.
    m_Events.clear();
    size_t i = 0, j = 0;
    Collider* a;
    Collider* b;
    const size_t previous = m_PreviousOrder.size(), current = m_CurrentOrder.size();
    while (i < previous || j < current) {
        // Previous keys 2, 5 and current keys 5, 8 give exit for 2, stay for 5 if awake, and enter
        // for 8. The end-of-list tests come first, so neither list is read past its end.
        if (j == current || (i < previous && m_PreviousOrder[i].Key < m_CurrentOrder[j].Key)) {
            const Pair& gone = m_Previous[m_PreviousOrder[i++].Index];
            if (StillCurrent(gone, a, b)) m_Events.push_back({&gone, Phase::Exit});
        } else if (i == previous || m_CurrentOrder[j].Key < m_PreviousOrder[i].Key) {
            m_Events.push_back({&m_Current[m_CurrentOrder[j++].Index], Phase::Enter});
        } else {
            const Pair& before = m_Previous[m_PreviousOrder[i++].Index];
            const Pair& now = m_Current[m_CurrentOrder[j++].Index];
            const bool same = before.EpochA == now.EpochA && before.EpochB == now.EpochB && before.Trigger == now.Trigger;
            if (!same)
                m_Events.push_back({&now, Phase::Enter});
            else if (now.Awake)
                m_Events.push_back({&now, Phase::Stay});
        }
    }

    // The lists stay untouched while callbacks run: whatever they change is seen from the next step on.
    for (const Event& event : m_Events) {
        if (!StillCurrent(*event.Source, a, b)) continue;
        Deliver(*event.Source, event.Kind, true);
        // The first side's callbacks may have broken the pair, so it is checked again before the
        // second side is told; events later in the list are dropped the same way.
        if (!StillCurrent(*event.Source, a, b)) continue;
        Deliver(*event.Source, event.Kind, false);
    }
}

bool ContactTracker::StillCurrent(const Pair& pair, Collider*& a, Collider*& b) {
    a = pair.A.Get();
    b = pair.B.Get();
    // Equal epochs mean neither collider had to start its contacts afresh since the pair was
    // recorded; a null pointer is ruled out before its epoch is read.
    return a && b && a->m_Epoch == pair.EpochA && b->m_Epoch == pair.EpochB && a->IsActiveAndEnabled() &&
           b->IsActiveAndEnabled();
}

void ContactTracker::Deliver(const Pair& pair, Phase phase, bool toA) {
    Collider* a;
    Collider* b;
    if (!StillCurrent(pair, a, b)) return;
    Collider& self = toA ? *a : *b;
    Collider& other = toA ? *b : *a;

    Collision collision;
    // Holds the negated normals for side B; Contacts only points into this local array, so the
    // span dies with this call.
    std::array<ContactPoint, c_MaxPoints> flipped;
    if (!pair.Trigger) {
        collision.Self = &self;
        collision.Other = &other;
        collision.OtherBody = other.AttachedBody();
        collision.OtherObject = &other.GetObject();
        collision.OtherLayer = other.GetObject().Layer();
        // With A falling at -5 and B still, A reads 0 - (-5) = 5 and B reads -5.
        collision.RelativeVelocity = toA ? pair.VelocityB - pair.VelocityA : pair.VelocityA - pair.VelocityB;
        if (phase != Phase::Exit) {
            if (toA) {
                collision.Contacts = {pair.Points.data(), pair.PointCount};
            } else {
                for (uint8_t p = 0; p < pair.PointCount; ++p) {
                    flipped[p] = pair.Points[p];
                    flipped[p].Normal = -flipped[p].Normal;
                }
                collision.Contacts = {flipped.data(), pair.PointCount};
            }
        }
    }

    Object& own = self.GetObject();
    RigidBody* body = self.AttachedBody();
    // Stays null when the body sits on the collider's own object, which would otherwise get each
    // callback twice.
    Object* bodyObject = body && &body->GetObject() != &own ? &body->GetObject() : nullptr;
    bool called = false;
    // A false return means a callback broke the pair, so the body's object is not told. A trigger
    // pair passes null, which selects the trigger callbacks.
    if (!DeliverTo(own, pair, phase, toA, pair.Trigger ? nullptr : &collision, called)) return;
    if (bodyObject && !bodyObject->IsDestroyed())
        DeliverTo(*bodyObject, pair, phase, toA, pair.Trigger ? nullptr : &collision, called);
}

bool ContactTracker::DeliverTo(Object& receiver, const Pair& pair, Phase phase, bool toA, const Collision* collision,
                               bool& called) {
    // Components added by a callback wait for the next step. After any call, the pair must still hold (both
    // colliders alive and unchanged) before the next one.
    const size_t count = receiver.ComponentCount();
    Collider* a = pair.A.Get();
    Collider* b = pair.B.Get();
    for (size_t k = 0; k < count; ++k) {
        // Until a callback has run, the check in Deliver still holds. called carries over to the
        // body's object, so calls made on the collider's object count there too.
        if (called && (receiver.IsDestroyed() || !StillCurrent(pair, a, b))) return false;
        Component* component = receiver.ComponentAt(k);
        if (!component || component->IsDestroyed() || !component->IsActiveAndEnabled()) continue;
        called = true;
        Collider& other = toA ? *b : *a;
        if (collision) {
            switch (phase) {
                case Phase::Enter: component->OnCollisionEnter(*collision); break;
                case Phase::Stay: component->OnCollisionStay(*collision); break;
                case Phase::Exit: component->OnCollisionExit(*collision); break;
            }
        } else {
            switch (phase) {
                case Phase::Enter: component->OnTriggerEnter(other); break;
                case Phase::Stay: component->OnTriggerStay(other); break;
                case Phase::Exit: component->OnTriggerExit(other); break;
            }
        }
    }
    return true;
}

}  // namespace engine
