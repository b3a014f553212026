#pragma once
// The main menu's button that opens the SDK's cohort debug menu, for testers to play as another cohort. It
// shows in debug builds only: on its first frame a shipped build hides it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class UiButton;
}

class ABTestButton : public engine::Component {
public:
    engine::Handle<engine::UiButton> m_Button;

    void OnClick();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
