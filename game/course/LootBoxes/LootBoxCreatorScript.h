#pragma once
// Makes a row of boxes from designer templates, one list per row kind, at random or by name. Its children in
// the template only mark where the row goes in the editor and are removed when it is created.

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/course/LootBoxes/IBox.h"

#include <memory>
#include <string_view>
#include <vector>

class LootBoxPatternScript;

class LootBoxCreatorScript : public engine::Component {
public:
    using Templates = std::vector<std::shared_ptr<engine::Template>>;

    bool CreateOnAwake = true;
    LootBoxPatternType PatternType = LootBoxPatternType::ONE_RAW;
    bool AddFlags = false;
    bool MultiBoxOpenable = false;
    Templates PatternsOneRawRef;
    Templates PatternsThreeRawRef;
    Templates PatternsFinishLineRef;
    Templates PatternsOneLargeRawRef;
    // The row made last.
    engine::Handle<LootBoxPatternScript> CurrentPattern;

    template <class V>
    void Visit(V& v) {
        v.Field("CreateOnAwake", CreateOnAwake);
        v.Field("PatternType", PatternType);
        v.Field("AddFlags", AddFlags);
        v.Field("MultiBoxOpenable", MultiBoxOpenable);
        v.Field("PatternsOneRawRef", PatternsOneRawRef);
        v.Field("PatternsThreeRawRef", PatternsThreeRawRef);
        v.Field("PatternsFinishLineRef", PatternsFinishLineRef);
        v.Field("PatternsOneLargeRawRef", PatternsOneLargeRawRef);
    }

    // A row of the kind: the template named `Name`, a random one when the name is empty. None (logged) when the
    // kind has no templates or none of that name.
    LootBoxPatternScript* CreatePattern(LootBoxPatternType patternType, std::string_view Name);
    LootBoxPatternScript* CreatePattern(const std::shared_ptr<engine::Template>& PatternToCreate);
    // The templates of a row kind (the large single rows in place of the three-wide ones under the cohort
    // "1RawLootBox_WoodHoop_Pinata").
    const Templates& TemplatesFor(LootBoxPatternType patternType) const;

protected:
    void Awake() override;

private:
    bool m_LargeForThree = false;
};
