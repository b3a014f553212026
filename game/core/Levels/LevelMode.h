#pragma once
// A level mode decides when the level's goal is reached, and then appends the finish line to the course, once.
// Only the active mode acts: the level manager deactivates the mode of the level it replaces.
//
// A mode listens for its goal only once it is made active, and stops with its own destruction.

#include "engine/core/Event.h"

class LevelMode {
public:
    LevelMode(int startLevelIndex, int frequency) : m_StartLevelIndex(startLevelIndex), m_Frequency(frequency) {}
    virtual ~LevelMode() = default;
    LevelMode(const LevelMode&) = delete;
    LevelMode& operator=(const LevelMode&) = delete;

    int m_StartLevelIndex;
    int m_Frequency;
    bool IsActive = false;

    // Level `level` is one of this mode's: at or after the start, on its frequency. A frequency of 0 or less is
    // a designer error: no level is one of this mode's (logged).
    bool IsCurrentMode(int level) const;
    // Sets IsActive; an activated mode starts listening for its goal.
    LevelMode& ActivateGoalListener(bool active);
    // When active: deactivates and appends the finish line to the current course.
    virtual void OnGoalReached();

protected:
    virtual engine::Connection ListenForGoal() = 0;

private:
    engine::Connection m_GoalConnection;
};

// A target dug length.
class LmStandard : public LevelMode {
public:
    using LevelMode::LevelMode;

protected:
    engine::Connection ListenForGoal() override;
};

// A target dug length on the bonus section, coins for every carved stretch.
class LmBonus : public LevelMode {
public:
    using LevelMode::LevelMode;

protected:
    engine::Connection ListenForGoal() override;
};

// The boss destroyed; dug length does not count.
class LmBoss : public LevelMode {
public:
    using LevelMode::LevelMode;

protected:
    engine::Connection ListenForGoal() override;
};
