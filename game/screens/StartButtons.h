#pragma once
// The buttons that start a run: the menu's start area (on the press, not the release, so the run starts under
// the finger) and the switch-state button, which goes through IDLE to PLAY.

#include "engine/core/Handle.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiButton.h"
#include "game/screens/ViewComponent.h"

class ViewStartGameButton : public ViewComponent, public engine::IPointerDownHandler {
public:
    void OnPointerDown(const engine::PointerEvent& event) override;
};

class ViewSwitchGameStateButton : public ViewComponent {
public:
    void OnClick();

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiButton> m_Button;
};
