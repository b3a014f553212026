#pragma once
// The designers' level content, read from content/Levels/ as records:
//
//     Levels/Elements/Basic.json    {"PathElements": ["Templates/Course/Wall", "Templates/Course/Saw"]}
//     Levels/Premade/Level01.json   {"ForceOrderElements": ["Templates/Course/Coins"],
//                                    "m_LevelElement": "Levels/Elements/Basic"}
//     Levels/Specific/Level07.json  {"LevelCount": 7, "FinishLine": null, "m_LevelElement": "Levels/Elements/Hard"}
//     Levels/UnlockProgress.json    {"levelElement": "Levels/Elements/All",
//                                    "Levels": [{"pathElementType": 1, "levelNumber": 1}]}
//
// A course element is a template whose root carries a PathElementScript listing its kinds.

#include "engine/content/Template.h"
#include "game/course/PathElementType.h"

#include <memory>
#include <vector>

using PathElementRef = std::shared_ptr<engine::Template>;

// The kinds a course element template lists; empty for a template without a PathElementScript (or none).
const std::vector<PathElementType>& ElementTypesOf(const PathElementRef& element);

struct LevelElement {
    std::vector<PathElementRef> PathElements;

    template <class V>
    void Visit(V& v) {
        v.Field("PathElements", PathElements);
    }
};

struct PremadeLevel {
    virtual ~PremadeLevel() = default;

    std::vector<PathElementRef> ForceOrderElements;
    std::shared_ptr<LevelElement> m_LevelElement;

    template <class V>
    void Visit(V& v) {
        v.Field("ForceOrderElements", ForceOrderElements);
        v.Field("m_LevelElement", m_LevelElement);
    }
};

struct SpecificPremadeLevel : PremadeLevel {
    int LevelCount = 0;
    // None: the level manager's default finish line.
    PathElementRef FinishLine;

    template <class V>
    void Visit(V& v) {
        PremadeLevel::Visit(v);
        v.Field("LevelCount", LevelCount);
        v.Field("FinishLine", FinishLine);
    }
};

struct LevelType {
    PathElementType pathElementType = PathElementType::SAW;
    // The obstacle-unlock level from which this kind is available.
    int levelNumber = 0;

    template <class V>
    void Visit(V& v) {
        v.Field("pathElementType", pathElementType);
        v.Field("levelNumber", levelNumber);
    }
};

struct LevelElementUnlockProgress {
    std::shared_ptr<LevelElement> levelElement;
    std::vector<LevelType> Levels;

    // The kinds unlocked exactly at `LevelNumber`, in record order.
    std::vector<PathElementType> GetLevelTypes(int LevelNumber) const;
    // The kinds unlocked at `LevelNumber` or before, in record order.
    std::vector<PathElementType> GetAllLevelTypes(int LevelNumber) const;

    template <class V>
    void Visit(V& v) {
        v.Field("levelElement", levelElement);
        v.Field("Levels", Levels);
    }
};

// Teaches the content layer the level records, so templates and records can name them by path.
void RegisterLevelRecordTypes();
