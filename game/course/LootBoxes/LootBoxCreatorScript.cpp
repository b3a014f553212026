/*
 * Turns a row kind into one row of boxes under this object: TemplatesFor picks the list,
 * CreatePattern picks the template, and MakeRow instantiates it and passes on the creator's
 * settings. Each row made is recorded in m_Made with its source template, which is how a reuse
 * finds it again. ReserveRows fills that record with inactive spares, and ShowRow later switches
 * between them. CurrentPattern follows the row in use, so other code should reach the row through
 * it.
 */
#include "game/course/LootBoxes/LootBoxCreatorScript.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/sdk_bridge/OstrelVeyra.h"

void LootBoxCreatorScript::Awake() {
    // Read before CreatePattern below, which chooses its list through this flag.
    m_LargeForThree = OstrelVeyra::GetPlayerCohort() == "1RawLootBox_WoodHoop_Pinata";
    // The placement marks; a row a finish line already asked for stays.
    for (engine::Transform* child : GetTransform().Children())
        if (!CurrentPattern.Get() || &CurrentPattern->GetObject() != &child->GetObject())
            GetWorld().Destroy(&child->GetObject());
    if (CreateOnAwake) CreatePattern(PatternType, {});
}

const LootBoxCreatorScript::Templates& LootBoxCreatorScript::TemplatesFor(LootBoxPatternType patternType) const {
    switch (patternType) {
        case LootBoxPatternType::ONE_RAW: return PatternsOneRawRef;
        case LootBoxPatternType::THREE_RAW: return m_LargeForThree ? PatternsOneLargeRawRef : PatternsThreeRawRef;
        case LootBoxPatternType::FINISH_LINE: return PatternsFinishLineRef;
        case LootBoxPatternType::ONE_RAW_LARGE: return PatternsOneLargeRawRef;
    }
    // Reached only by a value outside the enum, which is treated as ONE_RAW.
    return PatternsOneRawRef;
}

LootBoxPatternScript* LootBoxCreatorScript::CreatePattern(LootBoxPatternType patternType, std::string_view Name) {
    const Templates& list = TemplatesFor(patternType);
    if (list.empty()) {
        engine::Log::Warning("'{}': no row templates of kind {}; no row is created", GetObject().Name(),
                             static_cast<int>(patternType));
        return nullptr;
    }
    if (Name.empty()) {
        // The pick indexes the list directly, so Range must leave out its upper bound: with four
        // templates it may give 0 to 3.
        const int pick = engine::Random::Range(0, static_cast<int>(list.size()));
        return CreatePattern(list[static_cast<size_t>(pick)]);
    }
    for (const auto& candidate : list)
        if (candidate && candidate->Name() == Name) return CreatePattern(candidate);
    engine::Log::Error("Can't find Pattern with name : {}", Name);
    return nullptr;
}

LootBoxPatternScript* LootBoxCreatorScript::MakeRow(const std::shared_ptr<engine::Template>& PatternToCreate) {
    engine::Object* made = engine::Instantiate(PatternToCreate, &GetTransform());
    if (!made) return nullptr;
    made->SetName(PatternToCreate->Name());
    LootBoxPatternScript* row = made->GetComponent<LootBoxPatternScript>();
    if (!row) {
        engine::Log::Error("'{}': row template '{}' has no LootBoxPatternScript", GetObject().Name(),
                           PatternToCreate->Name());
        return nullptr;
    }
    // Set before ReserveRows calls ReserveForReuse on a spare, since the row saves this value
    // there and returns to it on each reset.
    row->MultiBoxOpenable = MultiBoxOpenable;
    if (AddFlags) row->AddFlags();
    m_Made.push_back({PatternToCreate.get(), row, {}});
    return row;
}

LootBoxPatternScript* LootBoxCreatorScript::CreatePattern(const std::shared_ptr<engine::Template>& PatternToCreate) {
    LootBoxPatternScript* row = MakeRow(PatternToCreate);
    if (row) CurrentPattern = row;
    return row;
}

// Matches by template identity, not by name, and passes over rows that no longer exist. The result
// points into m_Made, so it must not be used after another MakeRow, which may move the entries.
LootBoxCreatorScript::MadeRow* LootBoxCreatorScript::Made(const engine::Template* source) {
    for (MadeRow& made : m_Made)
        if (made.Source == source && made.Row.Get()) return &made;
    return nullptr;
}

void LootBoxCreatorScript::ReserveForReuse() {
    if (CreateOnAwake) ReserveRows(PatternType);  // otherwise whoever asks for the row reserves its kind
}

void LootBoxCreatorScript::ReserveRows(LootBoxPatternType kind) {
    // Rows from this index on are made here and still need their own ReserveForReuse. With one row
    // already made and three templates in the list, own is 1 and rows 1 and 2 are reserved below.
    const size_t own = m_Made.size();
    // Uses MakeRow rather than CreatePattern, so the spares leave CurrentPattern on the row in
    // use.
    for (const auto& candidate : TemplatesFor(kind))
        if (candidate && !Made(candidate.get()))
            if (LootBoxPatternScript* spare = MakeRow(candidate)) spare->GetObject().SetActive(false);
    for (size_t i = 0; i < m_Made.size(); ++i) {
        MadeRow& made = m_Made[i];
        made.Parts.clear();
        made.Row->GetObject().GetComponentsInChildren(made.Parts, true);
        if (i >= own)
            for (ReusablePart* part : made.Parts) part->ReserveForReuse();
    }
}

void LootBoxCreatorScript::ResetForReuse() {
    if (!CreateOnAwake) return;
    // Read again because the cohort can differ from the one the element was built under, and
    // TemplatesFor depends on it.
    m_LargeForThree = OstrelVeyra::GetPlayerCohort() == "1RawLootBox_WoodHoop_Pinata";
    const Templates& list = TemplatesFor(PatternType);
    if (list.empty()) return;  // a new one makes none either
    // The same draw as a new element's, so the course goes on drawing what it would have.
    ShowRow(list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))]);
}

LootBoxPatternScript* LootBoxCreatorScript::ShowRow(const std::shared_ptr<engine::Template>& wanted) {
    MadeRow* chosen = wanted ? Made(wanted.get()) : nullptr;
    // With no chosen row this hides them all, leaving the place free for the one made below.
    for (MadeRow& made : m_Made)
        if (LootBoxPatternScript* row = made.Row.Get()) row->GetObject().SetActive(&made == chosen);
    if (!chosen) {
        // A template not seen when the element was made (another cohort's list): made now, once.
        CurrentPattern.Reset();
        return wanted ? CreatePattern(wanted) : nullptr;
    }
    for (ReusablePart* part : chosen->Parts) part->ResetForReuse();
    CurrentPattern = chosen->Row.Get();
    return CurrentPattern.Get();
}
