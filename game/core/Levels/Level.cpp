/*
 * Hands out a level's course elements from three lists: forced ones in order, then random draws
 * from a pool, while elements with an unauthorised kind wait in a stock. DefineLevelContent picks
 * the content record and has to come before the first request or authorisation call, because that
 * call runs Init, which reads the record. Authorising and rejecting kinds then move elements
 * between stock and pool and leave the forced list alone. Once the pool is empty, requests pass to
 * a second level obtained from the level manager and kept for later requests.
 */
#include "game/core/Levels/Level.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/progression/IncrementalManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <string>

namespace {

bool Contains(const std::vector<PathElementType>& types, PathElementType type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// None of the element's kinds is in `types`.
bool IsValid(const PathElementRef& element, const std::vector<PathElementType>& types) {
    // An element that lists no kinds has nothing to test, so it is valid against any list.
    for (PathElementType kind : ElementTypesOf(element))
        if (Contains(types, kind)) return false;
    return true;
}

// Removes from `input` and returns the elements valid against the kinds missing from `types`, scanning from
// the last to the first (so they come out in reverse order).
std::vector<PathElementRef> ExtractAuthorizedPathElements(std::vector<PathElementRef>& input,
                                                          const std::vector<PathElementType>& inverse) {
    std::vector<PathElementRef> moved;
    // Going backwards, an erase shifts only elements already examined, so none is skipped.
    for (size_t i = input.size(); i-- > 0;) {
        if (!IsValid(input[i], inverse)) continue;
        moved.push_back(std::move(input[i]));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return moved;
}

// Removes from `input` and returns the elements not valid against `types`, last to first.
std::vector<PathElementRef> ExtractForbiddenPathElements(std::vector<PathElementRef>& input,
                                                         const std::vector<PathElementType>& types) {
    std::vector<PathElementRef> moved;
    for (size_t i = input.size(); i-- > 0;) {
        // One kind found in `types` is enough to move the element, even if its other kinds are
        // still authorised.
        if (IsValid(input[i], types)) continue;
        moved.push_back(std::move(input[i]));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return moved;
}

void Append(std::vector<PathElementRef>& to, std::vector<PathElementRef>&& from) {
    for (PathElementRef& element : from) to.push_back(std::move(element));
    // The loop moves the elements out but not the vector itself, so without this the source would
    // keep emptied entries.
    from.clear();
}

// Drops the cohort-forbidden elements of `elements`.
void RemoveForbidden(std::vector<PathElementRef>& elements, const std::vector<PathElementType>& forbidden) {
    std::erase_if(elements, [&](const PathElementRef& element) { return !IsValid(element, forbidden); });
}

const char* TypeName(PathElementType type) {
    // Indexed by the enum's value: the names must stand in enum order, and a new kind needs its
    // name at the same position.
    static constexpr const char* c_Names[c_PathElementTypeCount] = {
        "SAW", "WALL", "IRON", "COINS", "TREE", "LOOTBOX", "ROTARY_PLATFORM", "FINISH_LINE", "RAMPE", "PINATA",
        "BASKET_BALL_HOOP", "WOOD_HOOP", "UNDERWATER_LOOT_BOX", "INVISIBLE_LOOTBOX", "PENDULUM", "FLYING",
        "STARTING_PLATFORM", "TURNING_LOG", "TARGET", "BULLET_BILL", "BOSS_PATH"};
    const int index = static_cast<int>(type);
    return index >= 0 && index < c_PathElementTypeCount ? c_Names[index] : "UNKNOWN";
}

}  // namespace

// Reached through the IsInit test in the request and authorisation methods. A second run would
// append the same elements again.
void Level::Init() {
    // Set before the work starts: AuthorizeAllTypes, called at the end, runs Init while this is
    // false and would recurse without end.
    IsInit = true;
    AllPathElementTypes.clear();
    for (int i = 0; i < c_PathElementTypeCount; ++i) AllPathElementTypes.push_back(static_cast<PathElementType>(i));

    // Added ahead of the record's own forced elements, so it is handed out before them.
    if (ForceFirstPathElement) PathElementsToCreateFirst.push_back(ForceFirstPathElement);
    if (!premadeLevel) {
        engine::Log::Error("A level has no content record: it hands out only its forced elements");
    } else {
        for (const PathElementRef& element : premadeLevel->ForceOrderElements)
            if (element) PathElementsToCreateFirst.push_back(element);
        if (premadeLevel->m_LevelElement)
            for (const PathElementRef& element : premadeLevel->m_LevelElement->PathElements)
                if (element) PathElementsStock.push_back(element);
    }
    // The filter runs before anything reaches the pool. A removed element is left in none of the
    // lists, so authorising its kind later does not bring it back. In debug mode the cohort is not
    // consulted.
    if (!DebugMode) {
        const std::vector<PathElementType> forbidden = GetABtestForbiddenTypes();
        RemoveForbidden(PathElementsToCreateFirst, forbidden);
        RemoveForbidden(PathElementsStock, forbidden);
    }
    // Moves the whole stock into the pool: a level starts with all kinds authorised until a caller
    // rejects some.
    AuthorizeAllTypes();
}

// Each experimental kind is forbidden unless the cohort is one that shows it. For
// "TurningLog_Concept1" the result is STARTING_PLATFORM alone; a cohort matching none of the three
// names gets both kinds.
std::vector<PathElementType> Level::GetABtestForbiddenTypes() {
    const std::string cohort = OstrelVeyra::GetPlayerCohort();
    std::vector<PathElementType> forbidden;
    if (cohort != "StartingPlatform") forbidden.push_back(PathElementType::STARTING_PLATFORM);
    if (cohort != "TurningLog_Concept1" && cohort != "TurningLog_Concept2")
        forbidden.push_back(PathElementType::TURNING_LOG);
    return forbidden;
}

// Relies on AllPathElementTypes, which Init fills; the callers run Init first. Before that the
// result would be empty and nothing would count as forbidden.
std::vector<PathElementType> Level::InverseTypes(const std::vector<PathElementType>& types) const {
    std::vector<PathElementType> inverse;
    for (PathElementType type : AllPathElementTypes)
        if (!Contains(types, type)) inverse.push_back(type);
    return inverse;
}

void Level::AuthorizeAllTypes() {
    if (!IsInit) Init();
    Append(PathElementsToCreate, std::move(PathElementsStock));
    AuthorizedTypes = AllPathElementTypes;
}

void Level::RejectAllTypes() {
    if (!IsInit) Init();
    Append(PathElementsStock, std::move(PathElementsToCreate));
    AuthorizedTypes.clear();
}

void Level::AuthorizeTypes(const std::vector<PathElementType>& types) {
    if (!IsInit) Init();
    for (PathElementType type : types)
        if (!Contains(AuthorizedTypes, type)) AuthorizedTypes.push_back(type);
    // Tests the stock against the full authorised list, not just the new kinds. An element that is
    // both WALL and SAW stays in the stock when WALL is authorised and moves to the pool when SAW
    // follows.
    Append(PathElementsToCreate, ExtractAuthorizedPathElements(PathElementsStock, InverseTypes(AuthorizedTypes)));
}

void Level::RejectTypes(const std::vector<PathElementType>& types) {
    if (!IsInit) Init();
    std::erase_if(AuthorizedTypes, [&](PathElementType type) { return Contains(types, type); });
    // The authorised list is shortened first, so its inverse already holds the rejected kinds and
    // the elements carrying them leave the pool.
    Append(PathElementsStock, ExtractForbiddenPathElements(PathElementsToCreate, InverseTypes(AuthorizedTypes)));
}

void Level::AuThorizeType(PathElementType type) { AuthorizeTypes({type}); }

void Level::RejectType(PathElementType type) { RejectTypes({type}); }

PathElementRef Level::GetPathElement() {
    if (!IsInit) Init();
    if (!PathElementsToCreateFirst.empty()) {
        PathElementRef first = std::move(PathElementsToCreateFirst.front());
        PathElementsToCreateFirst.erase(PathElementsToCreateFirst.begin());
        return first;
    }
    const int count = static_cast<int>(PathElementsToCreate.size());
    if (count > 0) {
        int pick;
        // On the first draw there is no pick to avoid, and in a pool of one a repeat cannot be
        // avoided.
        if (LastIDCalled < 0 || count < 2) {
            pick = engine::Random::Range(0, count);
        } else {
            // Draws from one index fewer, then steps over the last pick, which keeps the others
            // equally likely. With 4 elements and a last pick of 1, the draws 0, 1 and 2 become 0,
            // 2 and 3.
            pick = engine::Random::Range(0, count - 1);
            if (pick >= LastIDCalled) ++pick;
        }
        LastIDCalled = pick;
        // The element stays in the pool and can be drawn again, unlike a forced one, which is
        // erased when handed out.
        return PathElementsToCreate[static_cast<size_t>(pick)];
    }
    if (!InfiniteLevel) {
        // The course asks again every frame while it streams: say it once for this level.
        const bool report = !m_ReportedEmpty;
        // A continuation with nothing to hand out would only ask for another one, and so on without end.
        if (IsContinuation) {
            if (report)
                engine::Log::Error("The endless continuation has no course element to hand out (every element is "
                                   "missing or forbidden for the cohort '{}')",
                                   OstrelVeyra::GetPlayerCohort());
            m_ReportedEmpty = true;
            return nullptr;
        }
        LevelManagerScript* levels = LevelManagerScript::Instance();
        if (!levels) {
            if (report)
                engine::Log::Error("A level ran out of course elements and there is no level manager to continue it");
            m_ReportedEmpty = true;
            return nullptr;
        }
        // Made once and kept, so the continuation remembers its own last pick between requests.
        InfiniteLevel = levels->GetLevel(-1);
        if (!InfiniteLevel) return nullptr;
        // Must be set before the request below: it stops an empty continuation from asking for a
        // continuation of its own.
        InfiniteLevel->IsContinuation = true;
    }
    return InfiniteLevel->GetPathElement();
}

PathElementRef Level::GetFinishLine() const {
    // The cast gives null both for a missing record and for one of another type, so these cases
    // fall through to the level manager.
    if (const auto* specific = dynamic_cast<const SpecificPremadeLevel*>(premadeLevel.get());
        specific && specific->FinishLine)
        return specific->FinishLine;
    LevelManagerScript* levels = LevelManagerScript::Instance();
    return levels ? levels->GetFinishLine() : nullptr;
}

void Level::PrintTypes(const std::vector<PathElementType>& types) {
    std::string text;
    for (PathElementType type : types) {
        text += TypeName(type);
        text += " / ";
    }
    engine::Log::Info("{}", text);
}

LvlPremade::LvlPremade(const std::vector<std::shared_ptr<PremadeLevel>>& premadeLevels, int levelCount) {
    // Level counts start at 1, so count 1 reads entry 0. The lower bound keeps count 0 from
    // indexing before the list; outside the range the record stays null, which Init logs.
    if (levelCount >= 1 && static_cast<size_t>(levelCount) <= premadeLevels.size())
        m_PremadeLevel = premadeLevels[static_cast<size_t>(levelCount - 1)];
}

Level& LvlPremade::DefineLevelContent() {
    premadeLevel = m_PremadeLevel;
    MarkContentDefined();
    return *this;
}

Level& LvlPremadeSpecific::DefineLevelContent() {
    premadeLevel.reset();
    // The loop does not stop at a match, so a later record for the same level count replaces an
    // earlier one.
    for (const auto& specific : m_SpecificPremades)
        if (specific && specific->LevelCount == m_LevelCount) premadeLevel = specific;
    if (!premadeLevel) engine::Log::Error("No specific premade level serves the level count {}", m_LevelCount);
    MarkContentDefined();
    return *this;
}

Level& LvlPremadeInfinite::DefineLevelContent() {
    premadeLevel = m_InfinitePremadeLevel;
    if (!premadeLevel) engine::Log::Error("The level manager has no endless premade level");
    MarkContentDefined();
    return *this;
}

Level& LvlPathSpecific::DefineLevelContent() {
    // Wraps the bare element list in a record, so that Init can read it like any other content.
    auto content = std::make_shared<PremadeLevel>();
    content->m_LevelElement = std::make_shared<LevelElement>();
    content->m_LevelElement->PathElements = m_ElementToTest;
    premadeLevel = std::move(content);
    // Init reads this flag to decide on the cohort filter, so it has to be set before the first
    // request.
    DebugMode = m_DebugModeActive;
    MarkContentDefined();
    return *this;
}

Level& LvlIncremental::DefineLevelContent() {
    auto content = std::make_shared<PremadeLevel>();
    if (m_ProgressElement) content->m_LevelElement = m_ProgressElement->levelElement;
    premadeLevel = std::move(content);
    MarkContentDefined();
    // The record must already be in place, because this call runs Init. Init fills the pool with
    // all kinds; rejecting them sends everything back to the stock, from which only unlocked kinds
    // are then taken.
    RejectAllTypes();
    const IncrementalManager* incremental = IncrementalManager::Instance();
    // Without a manager the level falls back to unlock level 1, so kinds with a levelNumber of 1
    // or less remain available.
    const int unlockLevel = incremental ? incremental->GetLevel(IncrementalType::UNLOCK_OBSTACLES) : 1;
    if (m_ProgressElement) AuthorizeTypes(m_ProgressElement->GetAllLevelTypes(unlockLevel));
    return *this;
}
