#pragma once
// Runs a designer event each time the game enters a state: one event per state, named after it, so a scene can
// drive what its content shows without code (the legacy menu's scene sets its menu states this way).
//
//     {"type": "GameStateRelay",
//      "IDLE": [{"ref": "Canvas/Menu", "component": "MyMenu", "call": "SetMainMenu"}],
//      "LOSE": [{"ref": "Canvas/Menu", "component": "MyMenu", "call": "SetGameOverMenu"}]}

#include "engine/content/DesignerEvent.h"
#include "engine/core/Component.h"
#include "game/core/Flow/GameState.h"

#include <array>

class GameStateRelay : public engine::Component {
public:
    static constexpr size_t c_StateCount = static_cast<size_t>(GameState::ENERGYUSED) + 1;

    std::array<engine::DesignerEvent, c_StateCount> Events;

    // The event of `state`, none for a value outside the list.
    const engine::DesignerEvent* EventOf(GameState state) const;

    template <class V>
    void Visit(V& v) {
        for (size_t i = 0; i < c_StateCount; ++i) v.Field(GameStateName(static_cast<GameState>(i)), Events[i]);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);
};
