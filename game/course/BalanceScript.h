#pragma once
// The end-of-level balance that turns the score into coins.

#include "engine/core/Component.h"

class BalanceScript : public engine::Component {
public:
    void RecoverCoins() {}
};
