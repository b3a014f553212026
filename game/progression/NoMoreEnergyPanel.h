#pragma once
// The main menu's panel for a start refused for lack of energy: a refill by video, or close.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "game/screens/ViewComponent.h"

class NoMoreEnergyPanel : public ViewComponent {
public:
    // The refill button: a rewarded video tagged "refill_energy"; watched to the end, it refills every point.
    // Either way the panel then closes.
    void CALLBACK_RefillWithRV();
    // The close button: the panel fades out and stops taking taps, nothing refilled.
    void CALLBACK_Hide();
};

// On the panel's close button: a click closes the panel it sits in.
class NoMoreEnergyCloseButton : public engine::Component {
protected:
    void Awake() override {
        m_Panel = GetComponentInParent<NoMoreEnergyPanel>();
        m_Button = GetComponent<engine::UiButton>();
        if (engine::UiButton* button = m_Button.Get()) button->OnClick.Add<&NoMoreEnergyCloseButton::Close>(this);
    }
    void OnDestroy() override {
        if (engine::UiButton* button = m_Button.Get()) button->OnClick.Remove<&NoMoreEnergyCloseButton::Close>(this);
    }

private:
    void Close() {
        if (NoMoreEnergyPanel* panel = m_Panel.Get()) panel->CALLBACK_Hide();
    }

    engine::Handle<NoMoreEnergyPanel> m_Panel;
    engine::Handle<engine::UiButton> m_Button;
};
