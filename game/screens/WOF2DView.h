#pragma once
// The wheel of fortune.

#include "game/screens/View.h"

class WOF2DView : public View {};
