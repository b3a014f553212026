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
        const int pick = engine::Random::Range(0, static_cast<int>(list.size()));
        return CreatePattern(list[static_cast<size_t>(pick)]);
    }
    for (const auto& candidate : list)
        if (candidate && candidate->Name() == Name) return CreatePattern(candidate);
    engine::Log::Error("Can't find Pattern with name : {}", Name);
    return nullptr;
}

LootBoxPatternScript* LootBoxCreatorScript::CreatePattern(const std::shared_ptr<engine::Template>& PatternToCreate) {
    engine::Object* made = engine::Instantiate(PatternToCreate, &GetTransform());
    if (!made) return nullptr;
    made->SetName(PatternToCreate->Name());
    LootBoxPatternScript* row = made->GetComponent<LootBoxPatternScript>();
    if (!row) {
        engine::Log::Error("'{}': row template '{}' has no LootBoxPatternScript", GetObject().Name(),
                           PatternToCreate->Name());
        return nullptr;
    }
    CurrentPattern = row;
    row->MultiBoxOpenable = MultiBoxOpenable;
    if (AddFlags) row->AddFlags();
    return row;
}
