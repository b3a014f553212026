#pragma once
// The screen of a lost run, with its revive offers.

#include "game/screens/View.h"

class DefeatView : public View {};
