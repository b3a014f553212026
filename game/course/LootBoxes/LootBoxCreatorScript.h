#pragma once
// Makes a row of boxes from designer templates, one list per row kind, at random or by name. Its children in
// the template only mark where the row goes in the editor and are removed when it is created.
// On a pooled element a creator that makes its own row keeps one row of each template of its kind, the unused
// ones inactive, and a reuse draws the row again as a new element does, showing the drawn one. A finish line
// keeps its creator's rows the same way, choosing the one to show itself.

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/carving/ReusablePart.h"
#include "game/course/LootBoxes/IBox.h"

#include <memory>
#include <string_view>
#include <vector>

class LootBoxPatternScript;

class LootBoxCreatorScript : public engine::Component, public ReusablePart {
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

    // Makes one row of each template of `kind` not made yet, inactive, with room for their reuse.
    void ReserveRows(LootBoxPatternType kind);
    // Shows the kept row of that template (reset for reuse) and hides the others; made now when none is kept.
    LootBoxPatternScript* ShowRow(const std::shared_ptr<engine::Template>& wanted);

    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;

private:
    struct MadeRow {
        const engine::Template* Source = nullptr;
        engine::Handle<LootBoxPatternScript> Row;
        // What the creator resets itself: the spares were made after the element noted its parts.
        std::vector<ReusablePart*> Parts;
    };
    LootBoxPatternScript* MakeRow(const std::shared_ptr<engine::Template>& PatternToCreate);
    MadeRow* Made(const engine::Template* source);

    bool m_LargeForThree = false;
    std::vector<MadeRow> m_Made;
};
