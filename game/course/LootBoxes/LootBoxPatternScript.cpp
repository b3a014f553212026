/*
 * Holds the boxes of a row in child order and derives placing, length, lookup, reveal delay and
 * locking from that one list. Awake fills it, so nothing here works on boxes before then. Start
 * lays out a finish row, while other kinds keep their template positions and take the cohort's
 * rule for MultiBoxOpenable. A reset repeats only that rule, starting from the value saved when
 * the row was reserved.
 */
#include "game/course/LootBoxes/LootBoxPatternScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

void LootBoxPatternScript::Awake() { CollectBoxes(); }

void LootBoxPatternScript::ReserveForReuse() { m_Multi = MultiBoxOpenable; }

void LootBoxPatternScript::CollectBoxes() {
    Boxes.clear();
    for (const engine::Transform* child : GetTransform().Children())
        if (IBox* box = child->GetObject().GetComponent<IBox>()) Boxes.push_back(box);
}

void LootBoxPatternScript::Start() {
    if (PatternType == LootBoxPatternType::FINISH_LINE)
        Layout();
    else
        ApplyCohort();
}

void LootBoxPatternScript::ApplyCohort() {
    if (OstrelVeyra::GetPlayerCohort() == "RemoveFrustrationFeatures") MultiBoxOpenable = true;
}

void LootBoxPatternScript::ResetForReuse() {
    // ApplyCohort can only switch the flag on, so the saved value has to come back first;
    // otherwise a row once used under that cohort would stay open to every box.
    MultiBoxOpenable = m_Multi;
    if (PatternType != LootBoxPatternType::FINISH_LINE) ApplyCohort();
}

void LootBoxPatternScript::Layout() {
    if (Boxes.empty()) return;
    // The negated start puts the first box's start on the row's origin. With starts at z 0 and
    // depths of 2, 3 and 1, the boxes land at z 0, 2 and 5.
    engine::Vector3 position = -Boxes.front()->StartPosition();
    Boxes.front()->BoxTransform().SetLocalPosition(position);
    for (size_t i = 1; i < Boxes.size(); ++i) {
        position = position + Boxes[i - 1]->EndPosition() - Boxes[i]->StartPosition();
        Boxes[i]->BoxTransform().SetLocalPosition(position);
    }
}

void LootBoxPatternScript::LockAllBoxes() {
    if (MultiBoxOpenable) return;
    for (IBox* box : Boxes) box->LockBox();
}

void LootBoxPatternScript::UnLockAllBoxes() {
    for (IBox* box : Boxes) {
        box->SetOpenable(true);
        box->SetAnimable(true);
    }
}

float LootBoxPatternScript::GetLenght() const {
    float lenght = 0.0f;
    bool any = false;
    for (const IBox* box : Boxes) {
        const float end = box->BoxTransform().LocalPosition().z + box->Depth();
        // The first end is taken as it is, not compared with 0, so ends at -4 and -2 give -2.
        lenght = any ? std::max(lenght, end) : end;
        any = true;
    }
    return lenght;
}

IBox* LootBoxPatternScript::GetBoxAtLenght(float Lenght) const {
    // The comparison is strict: with boxes ending at 2 and 5, a length of 2 already belongs to the
    // second box, and 5 or more falls through to the last.
    for (IBox* box : Boxes)
        if (Lenght < box->BoxTransform().LocalPosition().z + box->Depth()) return box;
    return Boxes.empty() ? nullptr : Boxes.back();
}

float LootBoxPatternScript::GetWidth() const {
    switch (PatternType) {
        case LootBoxPatternType::ONE_RAW: return 3.0f;
        case LootBoxPatternType::THREE_RAW: return 9.0f;
        case LootBoxPatternType::FINISH_LINE:
        case LootBoxPatternType::ONE_RAW_LARGE: return 10.0f;
    }
    return 3.0f;
}

void LootBoxPatternScript::SetVisible(float Delay) {
    for (size_t i = 0; i < Boxes.size(); ++i) Boxes[i]->SetVisible(0.1f, static_cast<float>(i) * 0.1f + Delay);
}

void LootBoxPatternScript::SetInvisible() {
    for (IBox* box : Boxes) box->SetInvisible();
}

void LootBoxPatternScript::AddFlags() {
    if (Boxes.empty() || !FlagRef) return;
    // Half of GetWidth plus a margin of 0.25: 10 gives 5.25, 3 gives 1.75 and 9 gives 4.75. A
    // change of width there needs the same change here.
    float halfWidth = 5.25f;
    if (PatternType == LootBoxPatternType::ONE_RAW) halfWidth = 1.75f;
    if (PatternType == LootBoxPatternType::THREE_RAW) halfWidth = 4.75f;
    const float lenght = GetLenght();
    for (const float z : {-0.25f, 0.25f + lenght})
        if (engine::Object* flag = engine::Instantiate(FlagRef, &GetTransform()))
            flag->GetTransform().SetLocalPosition({-halfWidth, 0.0f, z});
}

void LootBoxPatternScript::ResizeJackpot(float Scale) {
    for (IBox* box : Boxes) {
        // With Scale 2 a jackpot of depth 3 becomes 6 and a deadly box of depth 3 becomes 1.5; a
        // box that is both ends up at 3 again. Scale 0 skips the division.
        if (box->Jackpot()) box->SetDepth(box->Depth() * Scale);
        if (box->Deadly() && Scale != 0.0f) box->SetDepth(box->Depth() / Scale);
    }
    Layout();
}
