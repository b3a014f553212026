#pragma once
// A level: the supply of course elements for one run. The course asks it for the next element template
// whenever it grows and for the finish line at the end. Elements handed out first come in order, each once;
// then the pool is drawn at random without the same pick twice in a row; elements of kinds that are not
// authorised wait in the stock. A level whose pool is empty continues with the endless continuation, made on
// first need.
//
// The kinds (Lvl...) differ only in where their content record comes from (DefineLevelContent).

#include "game/core/Levels/LevelMode.h"
#include "game/core/Levels/LevelRecords.h"
#include "game/course/PathElementType.h"

#include <memory>
#include <vector>

class Level {
public:
    Level() = default;
    virtual ~Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    std::unique_ptr<LevelMode> Mode;
    bool IsLevelContentInit = false;
    std::shared_ptr<const PremadeLevel> premadeLevel;
    PathElementRef ForceFirstPathElement;
    std::vector<PathElementRef> PathElementsToCreateFirst;
    std::vector<PathElementRef> PathElementsToCreate;
    std::vector<PathElementRef> PathElementsStock;
    std::vector<PathElementType> AuthorizedTypes;
    std::vector<PathElementType> AllPathElementTypes;
    std::shared_ptr<Level> InfiniteLevel;
    bool IsInit = false;
    bool DebugMode = false;
    int LastIDCalled = -1;
    // Made by the level manager as another level's endless continuation.
    bool IsContinuation = false;

    // Chooses the content record; returns the level itself.
    virtual Level& DefineLevelContent() = 0;

    // The next element template; none (logged) when neither this level nor its continuation has any.
    PathElementRef GetPathElement();
    // The specific premade level's own finish line when it has one, else the level manager's.
    PathElementRef GetFinishLine() const;

    void AuThorizeType(PathElementType type);
    void AuthorizeTypes(const std::vector<PathElementType>& types);
    void AuthorizeAllTypes();
    void RejectType(PathElementType type);
    void RejectTypes(const std::vector<PathElementType>& types);
    void RejectAllTypes();

    // Logs the kinds' names, each followed by " / ".
    static void PrintTypes(const std::vector<PathElementType>& types);
    // The kinds the player's cohort may not see.
    static std::vector<PathElementType> GetABtestForbiddenTypes();

    void Init();

protected:
    void MarkContentDefined() { IsLevelContentInit = true; }

private:
    std::vector<PathElementType> InverseTypes(const std::vector<PathElementType>& types) const;

    // Running out of elements has been logged.
    bool m_ReportedEmpty = false;
};

class LvlPremade final : public Level {
public:
    explicit LvlPremade(std::shared_ptr<const PremadeLevel> premade) : m_PremadeLevel(std::move(premade)) {}
    // Entry `levelCount` (from 1) of the premade list; none when the list is shorter.
    LvlPremade(const std::vector<std::shared_ptr<PremadeLevel>>& premadeLevels, int levelCount);

    std::shared_ptr<const PremadeLevel> m_PremadeLevel;
    Level& DefineLevelContent() override;
};

class LvlPremadeSpecific final : public Level {
public:
    LvlPremadeSpecific(std::vector<std::shared_ptr<SpecificPremadeLevel>> specificPremades, int levelCount)
        : m_SpecificPremades(std::move(specificPremades)), m_LevelCount(levelCount) {}

    std::vector<std::shared_ptr<SpecificPremadeLevel>> m_SpecificPremades;
    int m_LevelCount;
    // The last record of the list serving m_LevelCount; none (logged) when no record serves it.
    Level& DefineLevelContent() override;
};

class LvlPremadeInfinite final : public Level {
public:
    explicit LvlPremadeInfinite(std::shared_ptr<const PremadeLevel> infinite) : m_InfinitePremadeLevel(std::move(infinite)) {}

    std::shared_ptr<const PremadeLevel> m_InfinitePremadeLevel;
    Level& DefineLevelContent() override;
};

class LvlPathSpecific final : public Level {
public:
    LvlPathSpecific(std::vector<PathElementRef> elementToTest, bool debugModeActive)
        : m_ElementToTest(std::move(elementToTest)), m_DebugModeActive(debugModeActive) {}

    std::vector<PathElementRef> m_ElementToTest;
    bool m_DebugModeActive;
    Level& DefineLevelContent() override;
};

class LvlIncremental final : public Level {
public:
    explicit LvlIncremental(std::shared_ptr<const LevelElementUnlockProgress> progress)
        : m_ProgressElement(std::move(progress)) {}

    std::shared_ptr<const LevelElementUnlockProgress> m_ProgressElement;
    // The unlock ladder's elements, restricted to the kinds unlocked at the current obstacle-unlock level.
    Level& DefineLevelContent() override;
};
