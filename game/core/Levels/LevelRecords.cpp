/*
 * Answers which kinds a course element has and which kinds an unlock level opens, and registers
 * the record types with the content layer. Level uses the first to sort its elements and the
 * second to restrict an incremental level.
 */
#include "game/core/Levels/LevelRecords.h"

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "game/course/PathElementScript.h"

const std::vector<PathElementType>& ElementTypesOf(const PathElementRef& element) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<PathElementType> s_None;
    if (!element || element->Nodes().empty()) return s_None;
    // Searches only the root node and takes its first PathElementScript. The returned reference
    // points into the template's own script.
    for (const engine::Template::ComponentEntry& entry : element->Nodes().front().Components)
        if (const auto* script = dynamic_cast<const PathElementScript*>(entry.Prototype.get()))
            return script->ElementTypes;
    return s_None;
}

std::vector<PathElementType> LevelElementUnlockProgress::GetLevelTypes(int LevelNumber) const {
    std::vector<PathElementType> kinds;
    for (const LevelType& type : Levels)
        if (type.levelNumber == LevelNumber) kinds.push_back(type.pathElementType);
    return kinds;
}

std::vector<PathElementType> LevelElementUnlockProgress::GetAllLevelTypes(int LevelNumber) const {
    std::vector<PathElementType> kinds;
    // With kinds at levels 1, 2 and 5, LevelNumber 2 yields the first two. A kind recorded twice
    // appears twice.
    for (const LevelType& type : Levels)
        if (type.levelNumber <= LevelNumber) kinds.push_back(type.pathElementType);
    return kinds;
}

void RegisterLevelRecordTypes() {
    using engine::Resources;
    // The tests let this function be called repeatedly without registering a type again.
    if (!Resources::IsRegistered<LevelElement>()) Resources::RegisterRecordType<LevelElement>("level element");
    if (!Resources::IsRegistered<PremadeLevel>()) Resources::RegisterRecordType<PremadeLevel>("premade level");
    if (!Resources::IsRegistered<SpecificPremadeLevel>())
        Resources::RegisterRecordType<SpecificPremadeLevel>("specific premade level");
    if (!Resources::IsRegistered<LevelElementUnlockProgress>())
        Resources::RegisterRecordType<LevelElementUnlockProgress>("level unlock progress");
}
