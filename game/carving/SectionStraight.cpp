/*
 * Builds a straight log from templates and lets the chisel groove it. Init fixes the length first,
 * then prepares the trench and lays trunks and branches along that length; the caps are added
 * separately. AddDigPoint only passes a depth and a distance to the trench mesh. Pieces taken off
 * are parked inactive through KeepPiece and come back through TakePiece, so ResetForReuse can
 * rebuild the section largely without creating objects.
 */
#include "game/carving/SectionStraight.h"

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/DugWaveScript.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales a piece to the section's width (its length stays the template's).
void FitToWidth(engine::Transform& piece, float width) {
    // Multiplies the scale the piece already has, so it expects a piece still in its template
    // pose.
    piece.SetLocalScale(piece.LocalScale() * engine::Vector3(width, width, 1.0f));
}

}  // namespace

void SectionStraight::Awake() { TypeOfSection = SectionType::STRAIGHT; }

void SectionStraight::Init(int NewTrunkCount) {
    if (NewTrunkCount < 0) {
        engine::Log::Error("Section '{}' asked for {} trunk pieces; it gets none", GetObject().Name(), NewTrunkCount);
        NewTrunkCount = 0;
    }
    TrunkCount = NewTrunkCount;
    // Two pieces of 12 units give 24. The trench, the branches and the end cap all read this
    // length, so it is set before they are made.
    Lenght = TrunkLenght * static_cast<float>(NewTrunkCount);
    m_Built = true;

    if (DugWaveScript* wave = DugWave.Get()) {
        wave->LenghtMax = Lenght;
        wave->Width = Width;
        // Scales DepthMax in place, which is why ResetForReuse calls the wave's own Init and not
        // this one.
        wave->DepthMax = Width * wave->DepthMax;
        wave->Init();
        if (engine::MeshRenderer* renderer = wave->GetComponent<engine::MeshRenderer>())
            renderer->SetSharedMaterials({Material_IN, Material_OUT});
    }

    CreateTrunks();
    CreateBranches();
}

void SectionStraight::CreateTrunks() {
    if (!TrunkRef) return;
    for (int i = 0; i < TrunkCount; ++i) {
        engine::Object* trunk = engine::Instantiate(TrunkRef, &GetTransform());
        if (!trunk) return;
        trunk->GetTransform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i) * TrunkLenght});
        FitToWidth(trunk->GetTransform(), Width);
        Trunks.emplace_back(trunk);
    }
}

// TryAddBranch measures from the last entry of Branches, so each branch is stored before the next
// is tried.
void SectionStraight::CreateBranches() {
    if (!BranchRef) return;
    while (engine::Object* branch = TryAddBranch()) Branches.emplace_back(branch);
}

engine::Object* SectionStraight::TryAddBranch() {
    engine::Handle<engine::Object> spare;
    while (!spare && !m_SpareBranches.empty()) {
        spare = m_SpareBranches.back();
        m_SpareBranches.pop_back();
    }
    // TakePiece clears the handle, so whether the branch was a spare is noted first.
    const bool kept = static_cast<bool>(spare);
    engine::Object* branch = TakePiece(BranchRef, spare);
    if (!branch) return nullptr;
    engine::Transform& t = branch->GetTransform();

    // Spaced 1 to 2.5 units after the previous branch, hanging under the log at a random angle.
    float z = engine::Random::Range(c_BranchSpacingMin, c_BranchSpacingMax);
    if (!Branches.empty()) {
        if (const engine::Object* last = Branches.back().Get()) z += last->GetTransform().LocalPosition().z;
    }
    t.SetLocalPosition({0.0f, -0.5f * Width, z});
    t.Rotate(engine::Vector3(0.0f, 0.0f, 1.0f), 180.0f + engine::Random::Range(-100.0f, 100.0f),
             engine::Space::Self);
    // Moves out along the branch's own up axis, after the turn. At exactly 180 degrees, with Width
    // 1 and an unrotated template, y goes from -0.5 to -1.3.
    t.Translate({0.0f, 0.8f * Width, 0.0f}, engine::Space::Self);
    const float scale = engine::Random::Range(0.5f * Width, 0.75f * Width);
    t.SetLocalScale(engine::Vector3(scale));

    // With Lenght 24 a branch at 22.8 stays and one at 23.2 is refused, which ends the loop in
    // CreateBranches.
    if (t.LocalPosition().z > Lenght - c_BranchEndMargin) {
        if (kept) {
            KeepPiece(*branch, spare);
            m_SpareBranches.push_back(spare);
        } else {
            GetWorld().Destroy(branch);
        }
        return nullptr;
    }
    return branch;
}

engine::Object* SectionStraight::TakePiece(const std::shared_ptr<engine::Template>& ref,
                                           engine::Handle<engine::Object>& spare) {
    engine::Object* kept = spare.Get();
    spare.Reset();
    if (!kept) return engine::Instantiate(ref, &GetTransform());
    // The template's pose is put back because callers build on what they find: AddEndExtremity
    // adds Lenght to the position, which would otherwise pile up with each reuse.
    ref->ApplyRootPose(kept->GetTransform());
    kept->SetActive(true);
    return kept;
}

void SectionStraight::KeepPiece(engine::Object& piece, engine::Handle<engine::Object>& spare) {
    // The handle has room for one piece, so a different one already there is destroyed, not left
    // behind inactive.
    if (engine::Object* previous = spare.Get(); previous && previous != &piece) previous->GetWorld().Destroy(previous);
    piece.SetActive(false);
    spare = &piece;
}

void SectionStraight::ReserveForReuse() {
    if (const engine::Object* sign = m_PerfectSign.Get()) m_PerfectSignShown = sign->ActiveSelf();
    if (!m_Built || !BranchRef) return;
    // A later draw may lay more branches than this one: keep enough for the most that can fit, and the refused
    // attempt after them.
    const float room = std::max(Lenght - c_BranchEndMargin, 0.0f);
    // Counts the tightest draw: Lenght 24 leaves 23 units, so 23 branches one unit apart plus one
    // for the refused try make 24.
    const size_t most = static_cast<size_t>(std::floor(room / c_BranchSpacingMin)) + 1;
    m_SpareBranches.reserve(most);
    for (size_t count = Branches.size() + m_SpareBranches.size(); count < most; ++count) {
        engine::Object* branch = engine::Instantiate(BranchRef, &GetTransform());
        if (!branch) break;
        engine::Handle<engine::Object> spare;
        KeepPiece(*branch, spare);
        m_SpareBranches.push_back(spare);
    }
}

void SectionStraight::ResetForReuse() {
    if (m_Built) {
        if (DugWaveScript* wave = DugWave.Get()) wave->Init();
        for (const engine::Handle<engine::Object>& handle : Branches) {
            if (engine::Object* branch = handle.Get()) {
                engine::Handle<engine::Object> spare;
                KeepPiece(*branch, spare);
                m_SpareBranches.push_back(spare);
            }
        }
        // An empty list makes the new draw start from the section's origin again.
        Branches.clear();
        CreateBranches();
    }
    // A cap knocked off flies on by itself; the section gets a new one.
    if (const engine::Object* cap = EndExtremity.Get(); cap && cap->Parent() != &GetObject()) EndExtremity.Reset();
    AddStartExtremity();
    AddEndExtremity();
    if (engine::Object* sign = m_PerfectSign.Get()) sign->SetActive(m_PerfectSignShown);
}

void SectionStraight::AddStartExtremity() {
    if (!StartExtremityRef || StartExtremity) return;
    engine::Object* cap = TakePiece(StartExtremityRef, m_SpareStartExtremity);
    if (!cap) return;
    FitToWidth(cap->GetTransform(), Width);
    StartExtremity = cap;
}

void SectionStraight::AddEndExtremity() {
    HaveEnd = true;
    if (!EndExtremityRef || EndExtremity) return;
    engine::Object* cap = TakePiece(EndExtremityRef, m_SpareEndExtremity);
    if (!cap) return;
    engine::Transform& t = cap->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3(0.0f, 0.0f, Lenght));
    FitToWidth(t, Width);
    EndExtremity = cap;
}

// A removed cap is kept, inactive, for the section's next use on a course.
void SectionStraight::RemoveStartExtremity() {
    if (engine::Object* cap = StartExtremity.Get()) KeepPiece(*cap, m_SpareStartExtremity);
    StartExtremity.Reset();
}

void SectionStraight::RemoveEndExtremity() {
    HaveEnd = false;
    engine::Object* cap = EndExtremity.Get();
    if (!cap) return;
    // A cap still parented to the section can be reused; one that DetachEndExtremity set loose is
    // destroyed at once, without waiting out its lifetime.
    if (cap->Parent() == &GetObject())
        KeepPiece(*cap, m_SpareEndExtremity);
    else
        GetWorld().Destroy(cap);
    // The sign goes with the cap; hidden rather than destroyed, so that the section shows it again when reused.
    if (engine::Object* sign = m_PerfectSign.Get()) sign->SetActive(false);
    EndExtremity.Reset();
}

void SectionStraight::DetachEndExtremity(float Speed) {
    engine::Object* cap = EndExtremity.Get();
    if (!cap) return;
    engine::RigidBody* body = cap->GetComponent<engine::RigidBody>();
    if (!body) return;

    // Detaching keeps the world pose, so the cap starts its flight where it stood. EndExtremity
    // still refers to it, and the changed parent is how the other methods tell that it flew off.
    cap->GetTransform().SetParent(nullptr, true);
    body->SetKinematic(false);
    body->SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
    const float pushX = engine::Random::Range(2.0f, 4.0f);
    // At a Speed of 10 the push is 5 up and 12.5 forward, plus 2 to 4 sideways whatever the speed.
    body->AddForce({pushX, 0.5f * Speed, 1.25f * Speed}, engine::ForceMode::Impulse);
    const float spinX = engine::Random::Range(4.0f, 8.0f);
    const float spinY = engine::Random::Range(0.0f, 4.0f);
    body->AddTorque({spinX, spinY, 0.0f}, engine::ForceMode::Impulse);
    GetWorld().Destroy(cap, c_DetachedCapLifetime);
}

void SectionStraight::AddDigPoint(const engine::Vector3& DiggerPosition) {
    DugWaveScript* wave = DugWave.Get();
    if (!wave) return;
    const engine::Transform& t = GetTransform();
    engine::Vector3 point = DiggerPosition;
    engine::Vector3 local = t.InverseTransformPoint(point);
    // Past the end, the point is pulled back in the section's own space and turned into world
    // space again: with Lenght 24, a local z of 24.6 digs at 24.
    if (local.z > Lenght) {
        local.z = Lenght;
        point = t.TransformPoint(local);
    }
    const engine::Vector3 origin = t.Position();
    // The chisel keeps itself within MaxDepth; a point deeper than that (a dip of the body, a bad template) is
    // dug at the deepest cut.
    const float depth = std::min(origin.y - point.y, MaxDepth);
    // With the origin at y 2, the chisel at 0.5 and MaxDepth 1.19, the depth of 1.5 becomes 1.19.
    wave->AddPortion(depth, point.z - origin.z);
}
