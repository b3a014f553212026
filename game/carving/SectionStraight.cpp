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

namespace {

// Scales a piece to the section's width (its length stays the template's).
void FitToWidth(engine::Transform& piece, float width) {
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
    Lenght = TrunkLenght * static_cast<float>(NewTrunkCount);

    if (DugWaveScript* wave = DugWave.Get()) {
        wave->LenghtMax = Lenght;
        wave->Width = Width;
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

void SectionStraight::CreateBranches() {
    if (!BranchRef) return;
    while (engine::Object* branch = TryAddBranch()) Branches.emplace_back(branch);
}

engine::Object* SectionStraight::TryAddBranch() {
    engine::Object* branch = engine::Instantiate(BranchRef, &GetTransform());
    if (!branch) return nullptr;
    engine::Transform& t = branch->GetTransform();

    // Spaced 1 to 2.5 units after the previous branch, hanging under the log at a random angle.
    float z = engine::Random::Range(1.0f, 2.5f);
    if (!Branches.empty()) {
        if (const engine::Object* last = Branches.back().Get()) z += last->GetTransform().LocalPosition().z;
    }
    t.SetLocalPosition({0.0f, -0.5f * Width, z});
    t.Rotate(engine::Vector3(0.0f, 0.0f, 1.0f), 180.0f + engine::Random::Range(-100.0f, 100.0f),
             engine::Space::Self);
    t.Translate({0.0f, 0.8f * Width, 0.0f}, engine::Space::Self);
    const float scale = engine::Random::Range(0.5f * Width, 0.75f * Width);
    t.SetLocalScale(engine::Vector3(scale));

    if (t.LocalPosition().z > Lenght - c_BranchEndMargin) {
        GetWorld().Destroy(branch);
        return nullptr;
    }
    return branch;
}

void SectionStraight::AddStartExtremity() {
    if (!StartExtremityRef || StartExtremity) return;
    engine::Object* cap = engine::Instantiate(StartExtremityRef, &GetTransform());
    if (!cap) return;
    FitToWidth(cap->GetTransform(), Width);
    StartExtremity = cap;
}

void SectionStraight::AddEndExtremity() {
    HaveEnd = true;
    if (!EndExtremityRef || EndExtremity) return;
    engine::Object* cap = engine::Instantiate(EndExtremityRef, &GetTransform());
    if (!cap) return;
    engine::Transform& t = cap->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + engine::Vector3(0.0f, 0.0f, Lenght));
    FitToWidth(t, Width);
    EndExtremity = cap;
}

void SectionStraight::RemoveStartExtremity() {
    if (engine::Object* cap = StartExtremity.Get()) GetWorld().Destroy(cap);
    StartExtremity.Reset();
}

void SectionStraight::RemoveEndExtremity() {
    HaveEnd = false;
    engine::Object* cap = EndExtremity.Get();
    if (!cap) return;
    GetWorld().Destroy(cap);
    if (engine::Object* sign = m_PerfectSign.Get()) GetWorld().Destroy(sign);
    EndExtremity.Reset();
}

void SectionStraight::DetachEndExtremity(float Speed) {
    engine::Object* cap = EndExtremity.Get();
    if (!cap) return;
    engine::RigidBody* body = cap->GetComponent<engine::RigidBody>();
    if (!body) return;

    cap->GetTransform().SetParent(nullptr, true);
    body->SetKinematic(false);
    body->SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
    const float pushX = engine::Random::Range(2.0f, 4.0f);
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
    if (local.z > Lenght) {
        local.z = Lenght;
        point = t.TransformPoint(local);
    }
    const engine::Vector3 origin = t.Position();
    // The chisel keeps itself within MaxDepth; a point deeper than that (a dip of the body, a bad template) is
    // dug at the deepest cut.
    const float depth = std::min(origin.y - point.y, MaxDepth);
    wave->AddPortion(depth, point.z - origin.z);
}
