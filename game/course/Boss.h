#pragma once
// The boss of a boss level.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Boss : public engine::Component {
public:
    // Raised once when the boss dies.
    static inline engine::Event<> OnBossDestroyed;

    // The fight starts `Delay` seconds from now; the game screen calls it each time it shows in PLAY. The fight
    // itself comes with the boss.
    void StartBoss(float Delay) {}
};
