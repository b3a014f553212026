#pragma once
// The two notifications that end a run. Whoever ends the run raises one; LevelManagerScript alone turns them
// into the states WIN and LOSE.
//
//     Objective::NotifyWin.Raise();
//     Objective::NotifyLose.Raise(obstacle.EndPos());   // where a revive resumes along the course

#include "engine/core/Event.h"

class Objective {
public:
    Objective() = delete;

    static inline engine::Event<> NotifyWin;
    // The position along the course (world z) at which a revive resumes.
    static inline engine::Event<float> NotifyLose;
};
