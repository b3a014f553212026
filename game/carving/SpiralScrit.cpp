#include "game/carving/SpiralScrit.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/Section.h"
#include "game/carving/ShavingPool.h"
#include "game/carving/SpiralColliderTemp.h"
#include "game/carving/SpiralMesh.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/PooledFx.h"
#include "game/core/Effects/SoundManager.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Flow/Objective.h"
#include "game/core/Motion/ConstantAcceleration.h"
#include "game/core/Score/ScoreManager.h"
#include "game/course/LootBoxes/IBox.h"
#include "game/course/Obstacles/PendulumBreaker.h"
#include "game/sdk_bridge/OstrelVeyra.h"
#include "game/progression/IncrementalManager.h"
#include "game/meta_packages/RVModules/RVModuleManager.h"

#include <cmath>

namespace {

constexpr std::string_view c_MergeCohort = "MergeSpiral";
// Points for a broken object, per level number.
constexpr int c_BreakPointsPerLevel = 100;
// Cross-sections the ribbon holds before its lists grow: a long shaving of a normal run.
constexpr size_t c_ReservedSections = 1024;
// The mesh collider is fed once the mesh has two cross-sections (more than the first one's 16 vertices).
constexpr size_t c_FirstSectionVertices = 2 * SpiralMesh::c_CapVertexCount + SpiralMesh::c_RingVertexCount;

// The shaving-size upgrade's multiplier (1 outside its cohort).
float SpiralSizeMultiplier() { return IncrementalManager::Multiplicator(IncrementalType::SPIRAL_SIZE); }

void PlaySoundAt(Sounds sound, const engine::Vector3& position, float volume, float pitch) {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sound, position, volume, pitch);
}

}  // namespace

void SpiralScrit::FindParts() {
    SpiralMeshComponent = GetComponent<SpiralMesh>();
    SpiralRB = GetComponent<engine::RigidBody>();
    SpiralMC = GetComponent<engine::MeshCollider>();
    SpiralMeshRenderer = GetComponent<engine::MeshRenderer>();
}

void SpiralScrit::Awake() {
    FindParts();
    ReserveSections(c_ReservedSections);
    // The chisel's handler, added at each start.
    OnStrongerSpiral.Reserve(1);

    if (!(MinResolutionInDeg >= c_MinResolutionInDeg)) {
        engine::Log::Warning("Shaving '{}': MinResolutionInDeg {} is kept at {} degrees", GetObject().Name(),
                             MinResolutionInDeg, c_MinResolutionInDeg);
        MinResolutionInDeg = c_MinResolutionInDeg;
    }
    // As built, before a finish-stretch shaving takes its own material.
    m_BuiltLayer = GetObject().Layer();
    if (const engine::RigidBody* body = SpiralRB.Get()) m_BuiltMass = body->Mass;
    if (const engine::MeshCollider* collider = SpiralMC.Get()) m_BuiltMaterial = collider->Material;
    if (const engine::MeshRenderer* renderer = SpiralMeshRenderer.Get())
        m_BuiltMaterials = renderer->GetSharedMaterials();
    Begin();
}

void SpiralScrit::Begin() {
    SetStrength(0);
    m_Resistance = c_Resistance;
    s_LastSpiralCreated = this;
    m_CreationIndex = ++s_CreationCounter;

    const engine::Transform& t = GetTransform();
    InitAngle = t.LocalEulerAngles();
    InitPosition = t.LocalPosition();

    if (GameStateManager::Current() == GameState::FINISH) {
        m_IsFinishLineSpiral = true;
        if (engine::MeshCollider* collider = SpiralMC.Get()) collider->SetMaterial(FinishSpiralPhysicMaterial);
    }
    m_MergeActive = OstrelVeyra::GetPlayerCohort() == c_MergeCohort;
}

void SpiralScrit::OnReturnedToPool() {
    NotifyWinIfLast();
    OnStrongerSpiral.Clear();
    // The pushes the course gave it (the finish line, the zones that move shavings aside) stay with this use.
    if (ConstantAcceleration* push = GetComponent<ConstantAcceleration>()) GetWorld().Destroy(push);
}

void SpiralScrit::ResetForReuse() {
    // Its handles were renewed in the pool: those it holds to its own parts are taken again.
    FindParts();
    Section.Reset();
    Angle = 0.0f;
    m_NbMerge = 0;
    m_IsBigSpiral = false;
    m_BrokenByObstacle = false;
    m_IsFinishLineSpiral = false;
    m_WarnedRadius = false;
    m_Lifetime = -1.0f;
    GetObject().SetLayer(m_BuiltLayer);

    m_ColliderPoints.clear();
    if (engine::MeshCollider* collider = SpiralMC.Get()) {
        collider->SetTrigger(true);
        collider->SetMaterial(m_BuiltMaterial);
        collider->SetMesh(m_ColliderPoints);
    }
    if (engine::RigidBody* body = SpiralRB.Get()) {
        // Still free here: a kinematic body takes no velocity.
        body->SetVelocity(engine::Vector3(0.0f));
        body->SetAngularVelocity(engine::Vector3(0.0f));
        body->SetKinematic(true);
        body->SetMass(m_BuiltMass);
    }
    if (engine::MeshRenderer* renderer = SpiralMeshRenderer.Get();
        renderer && renderer->GetSharedMaterials().size() == m_BuiltMaterials.size())
        for (size_t i = 0; i < m_BuiltMaterials.size(); ++i) renderer->SetSharedMaterial(i, m_BuiltMaterials[i]);
    Begin();
}

void SpiralScrit::Start() { ApplySectionMaterials(); }

void SpiralScrit::ApplySectionMaterials() {
    // The shaving is made of the wood it was cut from; a section without materials leaves the template's.
    const ::Section* section = Section.Get();
    engine::MeshRenderer* renderer = SpiralMeshRenderer.Get();
    if (!section || !renderer || !section->Material_IN || !section->Material_OUT) return;
    // In place when the template already has the two slots: a shaving starts mid-play.
    if (renderer->GetSharedMaterials().size() == 2) {
        renderer->SetSharedMaterial(0, section->Material_IN);
        renderer->SetSharedMaterial(1, section->Material_OUT);
    } else {
        renderer->SetSharedMaterials({section->Material_IN, section->Material_OUT});
    }
}

void SpiralScrit::Update() {
    if (m_Lifetime < 0.0f) return;
    m_Lifetime -= engine::Time::DeltaTime();
    if (m_Lifetime <= 0.0f) End();
}

void SpiralScrit::End() {
    if (ShavingPool* pool = ShavingPool::Find(GetWorld()); pool && SourceTemplate)
        pool->Give(*this);
    else
        GetWorld().Destroy(&GetObject());
}

namespace {

// No module manager, or no chest-room module, counts as hidden.
bool ChestRoomHidden() {
    const RVModuleManager* modules = RVModuleManager::Instance();
    const RVModuleManager::Module* room = modules ? modules->GetRvModule(RVModule::CHEST_ROOM) : nullptr;
    return !room || room->State() == OstrelPackages::Meta::RVModule::RVModuleState::Hidden;
}

}  // namespace

void SpiralScrit::OnDestroy() { NotifyWinIfLast(); }

void SpiralScrit::NotifyWinIfLast() const {
    // Not while the chest room shows: its closing ends the run.
    const bool isLast = s_LastSpiralCreated.Slot() == InstanceId() && s_LastSpiralCreated.Generation() == Generation();
    const bool finishState = !GameStateManager::Instance() || GameStateManager::Current() == GameState::FINISH;
    if (finishState && isLast && m_IsFinishLineSpiral && ChestRoomHidden()) Objective::NotifyWin.Raise();
}

float SpiralScrit::GetRadius(float AngleValue) const {
    const float radius = RadiusByAngle.Evaluate(AngleValue) * SpiralSizeMultiplier();
    if (radius >= c_MinRadius) return radius;
    if (!m_WarnedRadius) {
        m_WarnedRadius = true;
        engine::Log::Warning("Shaving '{}': RadiusByAngle reads {} at {} degrees; the radius is kept at {}",
                             GetObject().Name(), radius, AngleValue, c_MinRadius);
    }
    return c_MinRadius;
}

void SpiralScrit::ReserveSections(size_t sections) {
    if (SpiralMesh* mesh = SpiralMeshComponent.Get()) mesh->Reserve(sections);
    m_ColliderPoints.reserve(4 * sections);
    if (engine::MeshCollider* collider = SpiralMC.Get()) collider->Reserve(m_ColliderPoints.capacity());
}

size_t SpiralScrit::SectionsToGrow(float lenght, float stepLenght) const {
    if (!(lenght > 0.0f)) return 1;
    // No fewer steps than a thousandth of the length: a tiny step would only count for ever.
    const float step = std::max(stepLenght, lenght / 1000.0f);
    size_t sections = 1;
    float angle = 0.0f;
    for (float grown = 0.0f; grown < lenght; grown += step) {
        const float delta = step / GetRadius(angle) * engine::Math::Rad2Deg;
        sections += delta > MinResolutionInDeg ? static_cast<size_t>(std::ceil(delta / MinResolutionInDeg)) : 1;
        angle += delta;
    }
    return sections;
}

void SpiralScrit::ReserveForLenght(float lenght, float stepLenght) {
    // A free shaving's handles were renewed in the pool.
    FindParts();
    ReserveSections(SectionsToGrow(lenght, stepLenght));
}

float SpiralScrit::GetCurrentThickness() const {
    const SpiralMesh* mesh = SpiralMeshComponent.Get();
    const SpiralMesh::Section* last = mesh ? mesh->GetPreviousSection() : nullptr;
    return last ? last->Thickness : 0.0f;
}

float SpiralScrit::GetCurrentWidth() const {
    const SpiralMesh* mesh = SpiralMeshComponent.Get();
    const SpiralMesh::Section* last = mesh ? mesh->GetPreviousSection() : nullptr;
    return last ? last->Width : 0.0f;
}

float SpiralScrit::GetTotalLenght() const {
    const SpiralMesh* mesh = SpiralMeshComponent.Get();
    return mesh ? mesh->GetTotalLenght() : 0.0f;
}

void SpiralScrit::AddToSpiral(float Lenght, float Width, float Thickness) {
    SpiralMesh* mesh = SpiralMeshComponent.Get();
    if (!mesh) return;

    const float R = GetRadius(Angle);
    // The length as an arc angle, in degrees.
    const float delta = Lenght / R * engine::Math::Rad2Deg;
    if (delta > MinResolutionInDeg) {
        // No step wider than MinResolutionInDeg; width and thickness blend from the last cross-section.
        const int n = static_cast<int>(std::ceil(delta / MinResolutionInDeg));
        const float t0 = GetCurrentThickness();
        const float w0Last = GetCurrentWidth();
        const float w0 = w0Last != 0.0f ? w0Last : Width;
        float r = R;
        for (int i = 1; i <= n; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(n);
            const float angle = Angle + delta * f;
            mesh->AppendSection(angle, r, engine::Math::Lerp(w0, Width, f), engine::Math::Lerp(t0, Thickness, f));
            // Each cross-section takes the radius of the step before it.
            r = GetRadius(angle);
        }
        Angle += delta;
    } else {
        Angle += delta;
        mesh->AppendSection(Angle, R, Width, Thickness);
    }
    mesh->GenerateMesh();

    engine::Transform& t = GetTransform();
    t.Rotate(engine::Vector3(1.0f, 0.0f, 0.0f), delta, engine::Space::Self);
    // The curl rides on the wood surface.
    t.SetLocalPosition(InitPosition + engine::Vector3(0.0f, Thickness * 0.5f + R, 0.0f));

    if (mesh->Vertices.size() > c_FirstSectionVertices) FeedCollider(*mesh);
}

void SpiralScrit::FeedCollider(const SpiralMesh& mesh) {
    engine::MeshCollider* collider = SpiralMC.Get();
    if (!collider) return;
    // The collider is the convex hull of the ribbon. Once the ribbon has made a full turn, its last turn's outer
    // edge encloses everything older, so only those points go to the hull: it then costs the same every frame
    // however long the shaving grows. Before that, every corner counts.
    const std::vector<SpiralMesh::Section>& sections = mesh.Sections;
    const float newest = sections.back().Angle;
    const bool fullTurn = newest - sections.front().Angle >= 360.0f;
    m_ColliderPoints.clear();
    for (size_t i = sections.size(); i-- > 0;) {
        if (fullTurn && newest - sections[i].Angle > 360.0f) break;
        const size_t ring = SpiralMesh::c_CapVertexCount + SpiralMesh::c_RingVertexCount * i;
        m_ColliderPoints.push_back(mesh.Vertices[ring]);      // outer-left
        m_ColliderPoints.push_back(mesh.Vertices[ring + 1]);  // outer-right
        if (!fullTurn) {
            m_ColliderPoints.push_back(mesh.Vertices[ring + 3]);  // inner-right
            m_ColliderPoints.push_back(mesh.Vertices[ring + 5]);  // inner-left
        }
    }
    collider->SetMesh(m_ColliderPoints);
}

void SpiralScrit::SetIsBigSpiral(bool value) {
    if (value && !m_IsBigSpiral) {
        SetStrength(1);
        m_IsBigSpiral = true;
        OnStrongerSpiral.Raise(*this);
    }
    m_IsBigSpiral = value;
}

bool SpiralScrit::IsHeld() const {
    const engine::RigidBody* body = SpiralRB.Get();
    return !body || body->IsKinematic;
}

void SpiralScrit::Break(Breaker& _Breaker) {
    if (LastSpiralCreated() != this || !IsHeld()) return;
    m_BrokenByObstacle = true;
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->BreakSpiral();
}

bool SpiralScrit::IsForceBreaker(const Breaker& _Breaker) const {
    // Only a pendulum's bob breaks a shaving whatever its strength; its breaker sits on the pendulum's object.
    return dynamic_cast<const PendulumBreaker*>(&_Breaker) != nullptr;
}

void SpiralScrit::Throw(const engine::Vector3& velocityChange, const engine::Vector3& angularVelocityChange) {
    engine::Object& object = GetObject();
    GetTransform().SetParent(nullptr, true);
    m_Lifetime = m_IsBigSpiral ? c_BigThrownLifetime : c_ThrownLifetime;
    object.SetLayer(m_IsBigSpiral ? c_BigThrownLayer : c_ThrownLayer);

    GetTransform().Translate({0.0f, GetCurrentThickness(), 0.0f}, engine::Space::World);
    if (engine::MeshCollider* collider = SpiralMC.Get()) {
        collider->SetTrigger(false);
        // Off and on: contacts start afresh, so what the held shaving touched is met again as a solid.
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
    engine::RigidBody* body = SpiralRB.Get();
    if (!body) return;
    body->SetKinematic(false);
    body->SetMass(GetRadius() * c_MassPerRadius);
    body->AddForce(velocityChange, engine::ForceMode::VelocityChange);
    body->AddTorque(angularVelocityChange, engine::ForceMode::VelocityChange);
}

SpiralScrit* SpiralScrit::MergeSpirals(SpiralScrit& _SpiralA, SpiralScrit& _SpiralB) {
    // A shaving back in the pool is inactive: it is gone as a destroyed one is.
    const auto gone = [](const SpiralScrit& s) { return s.IsDestroyed() || !s.GetObject().ActiveInHierarchy(); };
    if (&_SpiralA == &_SpiralB || gone(_SpiralA) || gone(_SpiralB)) return nullptr;
    // The longer shaving absorbs the other. A tie goes to the one created first: a rule on length alone would
    // have both remove themselves.
    const float lengthA = _SpiralA.GetTotalLenght();
    const float lengthB = _SpiralB.GetTotalLenght();
    const bool aSurvives = lengthA > lengthB || (lengthA == lengthB && _SpiralA.CreatedBefore(_SpiralB));
    SpiralScrit& survivor = aSurvives ? _SpiralA : _SpiralB;
    SpiralScrit& absorbed = aSurvives ? _SpiralB : _SpiralA;

    engine::Transform& t = survivor.GetTransform();
    if (FxManager* fx = FxManager::Instance())
        if (engine::Object* puff = fx->CreateSpiralCollisionFX(t.Position()))
            if (Fx* effect = puff->GetComponent<Fx>()) effect->Play();
    t.SetLocalScale(t.LocalScale() * c_MergeScale);
    t.SetLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    engine::Vector3 position = t.Position();
    position.x = 0.0f;
    t.SetPosition(position);
    if (engine::RigidBody* body = survivor.SpiralRB.Get()) {
        const engine::RigidBody* other = absorbed.SpiralRB.Get();
        const float speed = glm::length(body->Velocity());
        engine::Vector3 velocity = (engine::Vector3(0.0f, 0.0f, 1.0f) + 0.2f * engine::Vector3(0.0f, 1.0f, 0.0f)) * speed;
        if (other) velocity.z += 0.5f * other->Velocity().z;
        body->SetAngularVelocity({c_MergeSpin, 0.0f, 0.0f});
        body->SetVelocity(velocity);
    }
    survivor.m_NbMerge = std::max(survivor.m_NbMerge, absorbed.m_NbMerge) + 1;

    absorbed.End();
    return &survivor;
}

SpiralColliderTemp* SpiralScrit::CreateTemporaryCollider() {
    engine::Object& holder = GetWorld().CreateObject("SpiralColliderHolder_Temp");
    SpiralColliderTemp& temp = holder.AddComponent<SpiralColliderTemp>();
    temp.Init(*this);
    return &temp;
}

void SpiralScrit::OnTriggerEnter(engine::Collider& other) {
    IBreakable* thing = other.GetObject().GetComponent<IBreakable>();
    if (!thing || !CanBreak(*thing)) return;
    if (ScoreManager* score = ScoreManager::Instance())
        score->SetCurrentScore(score->CurrentScore() + c_BreakPointsPerLevel * LevelManagerScript::CurrentIndex());
    thing->Break(*this);
}

void SpiralScrit::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.OtherObject) return;
    const engine::Vector3 contact =
        collision.Contacts.empty() ? GetTransform().Position() : collision.Contacts.front().Point;
    if (collision.OtherLayer == c_BigThrownLayer && m_MergeActive) {
        if (SpiralScrit* other = collision.OtherObject->GetComponent<SpiralScrit>())
            if (const SpiralScrit* survivor = MergeSpirals(*this, *other))
                PlaySoundAt(Sounds::SPIRAL_MERGE, contact, 5.0f,
                            1.2f + engine::Math::Clamp01(static_cast<float>(survivor->NbMerge()) / 10.0f));
        return;
    }
    if (IBox* box = collision.OtherObject->GetComponent<IBox>(); box && box->Animable()) {
        // The box sends the shaving back up the way it came, keeping its course and its pace forward.
        if (engine::RigidBody* body = SpiralRB.Get()) {
            const engine::Vector3 velocity = body->Velocity();
            body->SetVelocity({velocity.x, collision.RelativeVelocity.y, velocity.z});
        }
        if (box->Openable())
            box->PlayOpenable();
        else
            box->PlayUnopenable();
    }
    const engine::Transform* parent = collision.OtherObject->GetTransform().Parent();
    if (parent && parent->GetObject().GetComponent<::Section>()) {
        const float impact = engine::Math::InverseLerp(0.0f, 20.0f, glm::length(collision.RelativeVelocity));
        PlaySoundAt(Sounds::WOOD_IMPACT_LIGHT, contact, 0.5f * impact, 1.2f + engine::Random::Range(-0.2f, 0.2f));
    }
}
