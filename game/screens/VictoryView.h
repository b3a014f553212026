#pragma once
// The screen of a won level.

#include "game/screens/View.h"

class VictoryView : public View {};
