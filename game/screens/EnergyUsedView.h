#pragma once
// The screen of ENERGYUSED: a finished run costs one point of energy. It shows the count, takes the point after
// half a second, shows the new count and returns to the menu a second later, on its own.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiText.h"
#include "game/screens/View.h"

namespace engine {
class Object;
}

class EnergyUsedView : public View {
public:
    static constexpr float c_WaitBeforePoint = 0.5f;
    static constexpr float c_WaitBeforeMenu = 1.0f;

    engine::Handle<engine::Object> _animObject;
    engine::Handle<engine::UiText> _counter;

    // For a designer's button; nothing in code calls it.
    void CALLBACK_StartNextGame();

    template <class V>
    void Visit(V& v) {
        v.Field("_animObject", _animObject);
        v.Field("_counter", _counter);
    }

protected:
    void DefineShowAnim() override;

private:
    engine::Routine WaitThenHide();
    void ShowCount();

    engine::RoutineHandle m_WaitThenHide;
};
