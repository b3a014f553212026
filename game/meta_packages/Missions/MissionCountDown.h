#pragma once
// The countdown shown once every mission is collected. Its end (or a skip) replaces all missions.

#include "engine/core/Event.h"

class MissionCountDown {
public:
    static inline engine::Event<> OnCountDownOver;
};
