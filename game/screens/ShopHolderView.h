#pragma once
// The screen of the state SHOP: it only holds the place of current screen while the shop shows its own interface.

#include "game/screens/View.h"

class ShopHolderView : public View {
protected:
    // No movement of its own, and no sequence either.
    void DefineShowAnim() override {}
    void DefineHideAnim() override {}
};
