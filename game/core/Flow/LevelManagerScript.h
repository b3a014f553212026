#pragma once
// The level being played: the persistent level number ("Level"), the level object that supplies the course and
// its mode, the course itself, the chisel, and the dug length measured against the level's target. It alone
// turns the run-end notifications of Objective into the states WIN and LOSE, and it resets the course and the
// chisel whenever the game returns to IDLE.
//
// The dug length counts toward a target read from the LenghtToDig curve at the level number, times 0.65;
// OnLengthProgress reports every change as a fraction of it and OnLengthRecoveryCompleted fires once per
// crossing of 1. The level number itself grows in GameScript's book-keeping of a won level, once per level.

#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/PersistedInt.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/core/Levels/Level.h"
#include "game/core/Levels/LevelRecords.h"
#include "game/course/PathScript.h"

#include <functional>
#include <memory>
#include <vector>

class Boss;
class ChiselScript;

class LevelManagerScript : public SingletonMB<LevelManagerScript> {
public:
    static constexpr std::string_view c_CurrentLevelKey = "Level";
    // Share of the curve's length that is dug for the finish line.
    static constexpr float c_LenghtToDigFactor = 0.65f;
    // A target read as zero or less (bad curve data) is raised to this, so the fraction stays finite.
    static constexpr float c_MinimumLenghtToDig = 1.0f;

    static inline engine::Event<LevelManagerScript&> OnInitCompleted;
    // The dug fraction (dug length / target), on every change of the dug length.
    static inline engine::Event<float> OnLengthProgress;
    // The dug fraction reached 1.
    static inline engine::Event<> OnLengthRecoveryCompleted;
    static inline engine::Event<int> OnLevelChanged;

    // ---- Designer values ----
    std::shared_ptr<engine::Template> ChiselRef;
    int FirstBonusLevel = 4;
    int IntervalBonusLevel = 5;
    // Section templates the course builds its straight stretches with: in bonus levels, in every other level,
    // and under finish lines.
    std::shared_ptr<engine::Template> BonusSectionRef;
    std::shared_ptr<engine::Template> TrunkSectionRef;
    std::shared_ptr<engine::Template> FinishSectionRef;
    // Target dug length by level number, before the 0.65 factor (a curve resource).
    std::shared_ptr<engine::Curve> LenghtToDig;
    std::vector<std::shared_ptr<PremadeLevel>> PremadeLevels;
    std::vector<std::shared_ptr<SpecificPremadeLevel>> SpecificPremadeLevels;
    std::shared_ptr<SpecificPremadeLevel> InfinitePremadeLevel;
    PathElementRef Starting;
    PathElementRef FinishLine;
    // Debug builds only: when not empty, every level is made of these.
    std::vector<PathElementRef> PathElmentsToTest;
    std::shared_ptr<LevelElementUnlockProgress> levelElementUnlockProgress;
    PathElementRef CurveFinishLine;

    // ---- State ----
    engine::Handle<PathScript> CurrentPath;
    std::shared_ptr<Level> CurrentLevel;
    engine::Handle<::Boss> Boss;

    // The level number: 1 on first launch.
    int CurrentLevelIndex() { return m_CurrentLevel.Get(); }
    void SetCurrentLevelIndex(int value);
    // The level number of the scene's manager; 1 without one.
    static int CurrentIndex();

    float LenghtRecovered() const { return m_LenghtRecovered; }
    void SetLenghtRecovered(float value);
    void ResetLevelProgress() { SetLenghtRecovered(0.0f); }
    // A stretch dug while a shaving grows; boss levels ignore it.
    void AddToRecoveredLength(float Lenght);
    float GetLenghtToDig();

    ChiselScript* ChiselGroup() const;

    // Builds the level object for a level count (-1: the endless continuation) and makes it the current level.
    std::shared_ptr<Level> GetLevel(int LevelCount);
    // The mode of level number L, active.
    std::unique_ptr<LevelMode> DefineMode(int L) const;
    // The straight finish line in the zone "Cave Ride", the curved one everywhere else.
    PathElementRef GetFinishLine() const;

    // Creates the chisel and points the camera at it.
    void Init();
    void AddPath();
    void RemovePath();
    void ResetPath();
    void ResetTrunkSection();
    // The chisel back at its start, playing, followed by the camera.
    void ResetChisel();
    void RevivePlayer();
    void ReplayFinishLine();

    template <class V>
    void Visit(V& v) {
        v.Field("ChiselRef", ChiselRef);
        v.Field("FirstBonusLevel", FirstBonusLevel);
        v.Field("IntervalBonusLevel", IntervalBonusLevel);
        v.Field("BonusSectionRef", BonusSectionRef);
        v.Field("TrunkSectionRef", TrunkSectionRef);
        v.Field("FinishSectionRef", FinishSectionRef);
        v.Field("LenghtToDig", LenghtToDig);
        v.Field("PremadeLevels", PremadeLevels);
        v.Field("SpecificPremadeLevels", SpecificPremadeLevels);
        v.Field("InfinitePremadeLevel", InfinitePremadeLevel);
        v.Field("Starting", Starting);
        v.Field("FinishLine", FinishLine);
        v.Field("PathElmentsToTest", PathElmentsToTest);
        v.Field("levelElementUnlockProgress", levelElementUnlockProgress);
        v.Field("CurveFinishLine", CurveFinishLine);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether a specific premade level serves the count; a list that does not is logged, once per count.
    bool ServesLevelCount(const std::vector<std::shared_ptr<SpecificPremadeLevel>>& specifics, int LevelCount);
    void OnNewState(GameState state);
    void OnGameLose();
    void OnFinishLine();
    void ReceiveGameWin();
    void ReceiveGameLose(float endPos);
    void WinAction();
    // The chest room opens after `delay` seconds; `onClosed` runs when it closes.
    engine::Routine OpenChestRoomAfter(float delay, std::function<void()> onClosed);

    PersistedInt m_CurrentLevel{c_CurrentLevelKey, 1};
    float m_LenghtRecovered = 0.0f;
    engine::Handle<ChiselScript> _chisel;
    float _lastObstaclePos = 0.0f;
    // Several things may announce the win of one run (the end of the road, boxes, the last shaving): the first
    // one counts. Cleared when play resumes.
    bool m_WinReceived = false;
    // Level counts no specific premade level serves, already logged.
    std::vector<int> m_UnservedCounts;
    // The last level and target warned about in GetLenghtToDig.
    int m_WarnedLevel = 0;
    float m_WarnedTarget = 0.0f;
};
