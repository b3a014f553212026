#pragma once
// A row of boxes, made from a designer template by a LootBoxCreatorScript: the IBox of each direct child, in
// child order. Once one box has reacted the row locks them all, unless MultiBoxOpenable lets every box open.
// A FINISH_LINE row lays its boxes out end to end along z when it starts (a box template's origin is its
// start).

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "game/carving/ReusablePart.h"
#include "game/course/LootBoxes/IBox.h"

#include <memory>
#include <vector>

class LootBoxPatternScript : public engine::Component, public ReusablePart {
public:
    LootBoxPatternType PatternType = LootBoxPatternType::ONE_RAW;
    // Planted at both ends of the row; may be none.
    std::shared_ptr<engine::Template> FlagRef;
    bool MultiBoxOpenable = false;
    // Collected when the row is created; the boxes live as long as the row.
    std::vector<IBox*> Boxes;

    template <class V>
    void Visit(V& v) {
        v.Field("PatternType", PatternType);
        v.Field("FlagRef", FlagRef);
        v.Field("MultiBoxOpenable", MultiBoxOpenable);
    }

    void LockAllBoxes();
    void UnLockAllBoxes();
    // The first box, in list order, that reaches beyond `Lenght` along the row; the last box when none does;
    // none for an empty row.
    IBox* GetBoxAtLenght(float Lenght) const;
    // How far the row reaches along z; 0 for an empty row.
    float GetLenght() const;
    float GetWidth() const;
    // Box i shows over 0.1 s after i × 0.1 s + Delay.
    void SetVisible(float Delay);
    void SetInvisible();
    void AddFlags();
    // Jackpots grow by Scale along the row, deadly boxes shrink by it; then the row is laid out again.
    void ResizeJackpot(float Scale);
    // Chains the boxes along z, each starting where the one before ends.
    void Layout();

    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;
    void Start() override;

private:
    void CollectBoxes();
    void ApplyCohort();
    bool m_Multi = false;
};
