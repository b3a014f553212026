/*
 * Turns a developer key press into a win or loss event of Objective, limited to two game states so
 * that the keys do nothing in menus.
 */
#include "game/core/Flow/FlowDebugKeys.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/Objective.h"

void FlowDebugKeys::Update() {
    using engine::Input;
    using engine::Key;
    GameScript* game = GameScript::Instance();
    if (!game) return;
    const GameState state = GameStateManager::Current();
    switch (state) {
#ifdef SHAVINGS_DEBUG_BUILD
        case GameState::PLAY:
        case GameState::FINISH:
            if (Input::KeyDown(Key::W)) {
                engine::Log::Info("Developer key: the run is won");
                Objective::NotifyWin.Raise();
            } else if (Input::KeyDown(Key::L)) {
                const ChiselScript* chisel = ChiselScript::CurrentChisel();
                engine::Log::Info("Developer key: the run is lost");
                // The loss carries the chisel's z position, or 0 when there is no current chisel.
                Objective::NotifyLose.Raise(chisel ? chisel->GetTransform().Position().z : 0.0f);
            }
            break;
#endif
        // With the debug cases compiled out, this is the whole switch and a key press has no
        // effect.
        default:
            break;
    }
}
