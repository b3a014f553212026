#pragma once
// The shaving: the wood the chisel lifts, curling about its own x axis in front of the chisel. It grows with
// every stretch dug (AddToSpiral), is thrown off with physics when the chisel lets go (Throw), breaks what it
// is strong enough for, merges with other big thrown shavings under the cohort "MergeSpiral", and can itself be
// broken off the chisel by an obstacle.
//
// Taken by the chisel from the shaving pool (ShavingPool) as a child of its body, with a kinematic body and a
// convex trigger mesh collider; the chisel sets Section before the shaving's first frame. Its end (End) gives
// it back to the pool; a shaving the pool did not make is destroyed instead.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Curve.h"
#include "engine/core/Types.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/carving/Breaker.h"
#include "game/carving/IBreakable.h"
#include "game/carving/ReusablePart.h"
#include "game/course/PhysicsLayers.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Template;
class MeshCollider;
class MeshRenderer;
class RigidBody;
}
class Section;
class SpiralMesh;
class SpiralColliderTemp;

class SpiralScrit : public Breaker, public IBreakable, public ReusablePart {
public:
    // Physics layers of thrown shavings: big ones alone can merge. A held shaving is on the template's layer,
    // PhysicsLayers::c_HeldSpiral, which ignores the chisel carrying it.
    static constexpr int c_ThrownLayer = PhysicsLayers::c_ThrownSpiral;
    static constexpr int c_BigThrownLayer = PhysicsLayers::c_BigThrownSpiral;
    // Seconds a thrown shaving lives.
    static constexpr float c_ThrownLifetime = 5.0f;
    static constexpr float c_BigThrownLifetime = 10.0f;
    // Mass of a thrown shaving per unit of radius.
    static constexpr float c_MassPerRadius = 2.5f;
    static constexpr int c_Resistance = 1000;
    // The strength of a shaving thrown once it was already big.
    static constexpr int c_BigThrownStrength = 3;
    // The radius and angle step designers may give are kept at least this large: a zero would make the arc
    // angle of a growth infinite and its subdivision endless.
    static constexpr float c_MinRadius = 0.01f;
    static constexpr float c_MinResolutionInDeg = 0.1f;
    // A merge: scale factor and spin (rad/s about world x) of the surviving shaving.
    static constexpr float c_MergeScale = 1.2f;
    static constexpr float c_MergeSpin = 7.0f;

    // The shaving created (or taken from the pool) last; none once it is destroyed or back in the pool.
    static SpiralScrit* LastSpiralCreated() { return s_LastSpiralCreated.Get(); }

    // Raised with the shaving when it becomes big.
    engine::Event<SpiralScrit&> OnStrongerSpiral;

    // Curl angle (degrees, accumulated) to mid-line radius. Designer-set.
    engine::Curve RadiusByAngle;
    // The largest angle step of one cross-section. Designer-set.
    float MinResolutionInDeg = 10.0f;
    // For shavings made on the finish stretch. Designer-set.
    engine::PhysicsMaterial FinishSpiralPhysicMaterial;

    // The section the shaving is cut from; set by the chisel before its first frame.
    engine::Handle<::Section> Section;
    engine::Handle<SpiralMesh> SpiralMeshComponent;
    engine::Handle<engine::RigidBody> SpiralRB;
    engine::Handle<engine::MeshCollider> SpiralMC;
    engine::Handle<engine::MeshRenderer> SpiralMeshRenderer;

    // Accumulated curl angle, degrees.
    float Angle = 0.0f;
    // Local Euler angles and position when created.
    engine::Vector3 InitAngle{0.0f};
    engine::Vector3 InitPosition{0.0f};
    // The player's cohort is "MergeSpiral".
    bool m_MergeActive = false;
    // The template the pool made it from; none for a shaving instantiated outside the pool.
    std::shared_ptr<engine::Template> SourceTemplate;

    template <class V>
    void Visit(V& v) {
        v.Field("RadiusByAngle", RadiusByAngle);
        v.Field("MinResolutionInDeg", MinResolutionInDeg);
        v.Field("FinishSpiralPhysicMaterial", FinishSpiralPhysicMaterial);
    }

    // Grows the shaving by `Lenght` of ribbon, `Width` wide and `Thickness` thick.
    void AddToSpiral(float Lenght, float Width, float Thickness);

    // RadiusByAngle at the current (or given) angle, times the shaving-size upgrade; never below c_MinRadius.
    float GetRadius() const { return GetRadius(Angle); }
    float GetRadius(float AngleValue) const;
    // Of the last cross-section; 0 when there is none.
    float GetCurrentThickness() const;
    float GetCurrentWidth() const;
    float GetTotalLenght() const;

    bool IsBigSpiral() const { return m_IsBigSpiral; }
    // Turning true on a shaving that is not yet big first sets Strength 1 and raises OnStrongerSpiral.
    void SetIsBigSpiral(bool value);
    // An obstacle broke the shaving off while the chisel still held it.
    bool BrokenByObstacle() const { return m_BrokenByObstacle; }
    // Created in the FINISH state.
    bool IsFinishLineSpiral() const { return m_IsFinishLineSpiral; }
    // Merges absorbed, directly or through the shavings absorbed.
    int NbMerge() const { return m_NbMerge; }
    // Held by the chisel: its body is still kinematic (or it has none).
    bool IsHeld() const;

    // IBreakable.
    int Resistance() const override { return m_Resistance; }
    void SetResistance(int value) override { m_Resistance = value; }
    // Only the shaving still held: it is broken off the chisel.
    void Break(Breaker& _Breaker) override;
    bool IsForceBreaker(const Breaker& _Breaker) const override;

    // Throws the shaving off the chisel: to the world root; on layer 9, ended after 10 s, when big, else on
    // layer 8 after 5 s; lifted by its thickness; its collider made solid (switched off and on so contacts
    // start afresh); its body dynamic with mass GetRadius() × 2.5; then the two velocity changes (world space,
    // rad/s for the spin).
    void Throw(const engine::Vector3& velocityChange, const engine::Vector3& angularVelocityChange);

    // `_SpiralA` received the contact with `_SpiralB`. The longer shaving survives, swells and flies on; the
    // shorter one ends. Of two equally long shavings the one created first survives, so a tie never
    // loses both. The whole merge happens in whichever contact callback comes first, with a puff at the
    // survivor. Returns the survivor; none when nothing merged (the same shaving, or one already gone).
    static SpiralScrit* MergeSpirals(SpiralScrit& _SpiralA, SpiralScrit& _SpiralB);

    // A trigger capsule on a new object "SpiralColliderHolder_Temp" that follows this shaving.
    SpiralColliderTemp* CreateTemporaryCollider();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Cross-sections a ribbon of `lenght` takes when it grows `stepLenght` a frame (at least one a frame, more
    // where a step turns wider than MinResolutionInDeg).
    size_t SectionsToGrow(float lenght, float stepLenght) const;
    // Room for a ribbon that long, grown that much a frame, in its lists, mesh and collider: none of them grows
    // before it is reached.
    void ReserveForLenght(float lenght, float stepLenght);

    // The shaving is done (its lifetime, a merge, too young to throw): back to its pool, else destroyed.
    void End();
    // The wood of Section on the renderer; the template's materials for a section without them.
    void ApplySectionMaterials();

    // ReusablePart.
    void OnReturnedToPool() override;
    void ResetForReuse() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What every use starts with, made or taken again.
    void Begin();
    void FindParts();
    void ReserveSections(size_t sections);
    // The level is won when the last shaving of the finish stretch disappears.
    void NotifyWinIfLast() const;
    void FeedCollider(const SpiralMesh& mesh);
    // Which of two equally long shavings survives a merge.
    bool CreatedBefore(const SpiralScrit& other) const { return m_CreationIndex < other.m_CreationIndex; }

    static inline engine::Handle<SpiralScrit> s_LastSpiralCreated;
    static inline uint64_t s_CreationCounter = 0;

    uint64_t m_CreationIndex = 0;
    int m_Resistance = 0;
    int m_NbMerge = 0;
    bool m_IsBigSpiral = false;
    bool m_BrokenByObstacle = false;
    bool m_IsFinishLineSpiral = false;
    // The radius curve's bad reading is reported once per shaving, not every frame.
    mutable bool m_WarnedRadius = false;
    // Seconds a thrown shaving has left; none while held.
    float m_Lifetime = -1.0f;
    // As the template built it, for the next use.
    int m_BuiltLayer = 0;
    float m_BuiltMass = 1.0f;
    engine::PhysicsMaterial m_BuiltMaterial;
    std::vector<std::shared_ptr<engine::Material>> m_BuiltMaterials;
    std::vector<engine::Vector3> m_ColliderPoints;
};
