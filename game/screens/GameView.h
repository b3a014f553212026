#pragma once
// The in-game screen: level, progress, score, keys, the boss banner and the power-up reminder.

#include "game/screens/View.h"

class GameView : public View {};
