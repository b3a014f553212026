#pragma once
// Widgets the menu and game screens only find by type, to slide or fade them.

#include "game/screens/ViewComponent.h"

class ViewTitle : public ViewComponent {};
class ViewBannerBoss : public ViewComponent {};
class ViewShopButton : public ViewComponent {};
class ViewCurrencyCounter : public ViewComponent {};
