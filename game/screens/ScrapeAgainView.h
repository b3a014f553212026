#pragma once
// The scrape-again offer after a run ends short of the finish.

#include "game/screens/View.h"

class ScrapeAgainView : public View {};
