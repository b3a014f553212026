#pragma once
// The defeat screen's chart of the last scores. Until the chart is drawn, showing and hiding it change nothing.

#include "game/screens/ViewComponent.h"

class ViewProgressGraph : public ViewComponent {
public:
    void Show() {}
    void Hide() {}
};
