#pragma once
// The defeat screen's own simple widgets: its backdrop, which the screen fades, and the markers of its two
// revive offers, which the screen finds by type to slide them.

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "game/screens/ViewComponent.h"

// A screen's backdrop, faded in and out by its screen.
class ViewBackground : public ViewComponent {
protected:
    void Awake() override;

private:
    engine::Handle<engine::UiImage> m_Image;
};

class ViewReviveButton : public ViewComponent {};
class ViewMegaRevive : public ViewComponent {};

// Registers the widgets above for content.
void RegisterDefeatMarkers();
