#pragma once
// The countdown's skip: for a watched rewarded video the countdown ends at once (and every mission is replaced).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiButton.h"

class SkipRVButton : public engine::Component {
public:
    engine::Event<> OnSkipCountdown;
    engine::Handle<engine::UiButton> m_Button;

    void CALLBACK_buttonClicked();
    void WatchedRV(bool completed);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool m_VideoPending = false;
};
