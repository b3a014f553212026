#pragma once
// One toast on screen: fades in over about 0.1 s, stays its duration, fades out, raises OnToastHide and
// destroys its object. Every wait is in real time, so toasts come and go on time while the game's time scale
// is 0.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine {
class UiGroup;
class UiText;
}  // namespace engine

namespace OstrelPackages::Tool {

class Toast : public engine::Component {
public:
    engine::Event<> OnToastHide;

    // Keeps the three, sets the group's opacity to 0 and starts the fade.
    void Init(engine::UiGroup& canvasGroup, engine::UiText& text, float duration);

    std::string Message() const;
    // Faded out: OnToastHide has been raised and the object is going.
    bool IsHidden() const { return m_Hidden; }
    void SetMessage(const std::string& message);

private:
    engine::Routine Fade();

    engine::Handle<engine::UiText> m_MessageTxt;
    engine::Handle<engine::UiGroup> m_CanvasGroup;
    float m_Duration = 0.0f;
    bool m_Hidden = false;
};

}  // namespace OstrelPackages::Tool
