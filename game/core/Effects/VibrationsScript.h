#pragma once
// The throttled haptics front of the game.

#include "engine/core/Component.h"

class VibrationsScript : public engine::Component {
public:
    static void MediumImpact() {}
};
