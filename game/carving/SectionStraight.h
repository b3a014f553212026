#pragma once
// A straight log: trunk pieces laid end to end, branches along its underside, caps at both ends and the trench
// mesh (DugWaveScript) that shows the groove cut so far.
//
// The course creates it from a template, calls Init with the number of trunk pieces, then caps it at both ends;
// when two elements join, the touching ends lose their caps.

#include "game/carving/Section.h"

#include <memory>
#include <vector>

namespace engine {
class Object;
class Template;
}
class DugWaveScript;

class SectionStraight : public Section {
public:
    // A branch never stands closer than this to the section's end.
    static constexpr float c_BranchEndMargin = 1.0f;
    // How long a knocked-off end cap flies before it is destroyed, in seconds.
    static constexpr float c_DetachedCapLifetime = 5.0f;
    // Spacing of consecutive branches along the log.
    static constexpr float c_BranchSpacingMin = 1.0f;
    static constexpr float c_BranchSpacingMax = 2.5f;

    // Length of one trunk piece. Designer-set.
    float TrunkLenght = 12.0f;
    std::shared_ptr<engine::Template> TrunkRef;
    std::shared_ptr<engine::Template> BranchRef;
    std::shared_ptr<engine::Template> StartExtremityRef;
    std::shared_ptr<engine::Template> EndExtremityRef;
    // A sign that goes with the end cap; may be none.
    engine::Handle<engine::Object> m_PerfectSign;
    // The trench mesh on a child object.
    engine::Handle<DugWaveScript> DugWave;

    int TrunkCount = 0;
    std::vector<engine::Handle<engine::Object>> Trunks;
    std::vector<engine::Handle<engine::Object>> Branches;
    engine::Handle<engine::Object> StartExtremity;
    engine::Handle<engine::Object> EndExtremity;

    template <class V>
    void Visit(V& v) {
        Section::Visit(v);
        v.Field("TrunkLenght", TrunkLenght);
        v.Field("TrunkRef", TrunkRef);
        v.Field("BranchRef", BranchRef);
        v.Field("StartExtremityRef", StartExtremityRef);
        v.Field("EndExtremityRef", EndExtremityRef);
        v.Field("m_PerfectSign", m_PerfectSign);
        v.Field("DugWave", DugWave);
    }

    // Sizes the section to NewTrunkCount trunk pieces, builds the trench block and lays the trunks and branches.
    void Init(int NewTrunkCount);
    void AddStartExtremity();
    // Sets HaveEnd, then adds the end cap when there is a template and no cap yet.
    void AddEndExtremity();

    void RemoveStartExtremity() override;
    void RemoveEndExtremity() override;
    void DetachEndExtremity(float Speed) override;
    void AddDigPoint(const engine::Vector3& DiggerPosition) override;

    // Pooled with its course element: removed caps, the sign that went with the end cap and unused branches are
    // kept inactive, and taken again the section gets an undug trench, both caps, its sign as built and a new
    // draw of branches, as a new section would.
    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;

private:
    void CreateTrunks();
    void CreateBranches();
    // One branch past the last one, or none once the next would stand too close to the end.
    engine::Object* TryAddBranch();
    // A kept piece back in the template's pose, or a new one from the template.
    engine::Object* TakePiece(const std::shared_ptr<engine::Template>& ref, engine::Handle<engine::Object>& spare);
    static void KeepPiece(engine::Object& piece, engine::Handle<engine::Object>& spare);

    // Init has built the section (a ready-made one is only capped).
    bool m_Built = false;
    std::vector<engine::Handle<engine::Object>> m_SpareBranches;
    engine::Handle<engine::Object> m_SpareStartExtremity;
    engine::Handle<engine::Object> m_SpareEndExtremity;
    // Whether the sign showed when the section was built.
    bool m_PerfectSignShown = true;
};
