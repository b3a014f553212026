#pragma once
// Keeps the statistics of the current run and feeds the missions: a new run record on every IDLE; breaks,
// score gains, loot boxes and coins counted as they happen.

#include "game/core/Flow/GameState.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/course/LootBoxes/LootBoxPatternType.h"
#include "game/course/LootBoxes/LootBoxType.h"

#include <string>

class Breaker;

// The statistics of one run; everything 0 or false at its start.
struct RunData {
    int NbDestroyedWithChisel = 0;
    int NbDestroyedWithSpiral = 0;
    int NbCoinsCollected = 0;
    int NbWallDestroyed = 0;
    int NbSawDestroyed = 0;
    bool FeverUsed = false;
    int EndCoinsCollected = 0;
    int LargestRoll = 0;
    int Score = 0;
    int NbRollsCreated = 0;

    virtual ~RunData() = default;
    // The counts shown in the run's end report, one per line.
    virtual std::string ToString() const;
};

class TrackerManager : public SingletonMB<TrackerManager> {
public:
    RunData CurrentRunData;

    // Starts listening (the game controller calls it once the managers are up); again does nothing more.
    void Init();
    void SetLargestRoll(int rollSize);

    // What the tracker hears.
    void OnGameStateChanged(GameState state);
    void OnBreak(Breaker& breaker, engine::Component& broken);
    void OnScoreAdded(int gain);
    void OnLootBoxOpened(LootBoxType box, LootBoxPatternType pattern, int amount);
    void OnCreditsAdded(int amount);

    // The current run's statistics, or an empty run when the scene has no tracker.
    static const RunData& Current() {
        static const RunData s_None;
        const TrackerManager* tracker = Instance();
        return tracker ? tracker->CurrentRunData : s_None;
    }
    // The current run's record to count into; null without a tracker.
    static RunData* Run() {
        TrackerManager* tracker = Instance();
        return tracker ? &tracker->CurrentRunData : nullptr;
    }
    // Writes the current run's statistics to the log (at the run's end).
    static void LogRun();

    template <class V>
    void Visit(V&) {}

protected:
    void OnDestroySpecific() override;

private:
    bool m_Listening = false;
};
