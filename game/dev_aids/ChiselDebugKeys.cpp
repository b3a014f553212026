/*
 * Polls three keys and turns each press into a log line and a call on the level manager or on the
 * given chisel. The checks are independent, so keys pressed in the same frame all act, in the
 * order J, C, X: with C and X together the chisel stops flying and then starts again.
 */
#include "game/dev_aids/ChiselDebugKeys.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"

namespace DevAids {

#ifdef SHAVINGS_DEBUG_BUILD
void CheckChiselKeys(ChiselScript& chisel) {
    using engine::Input;
    using engine::Key;
    // Read once, before any key acts: a state change caused by J does not keep C or X from acting
    // in the same frame.
    const GameState state = GameStateManager::Current();
    // Outside a run the keys would start one from the menu or a result screen.
    if (state != GameState::PLAY && state != GameState::FINISH) return;
    if (Input::KeyDown(Key::J)) {
        if (LevelManagerScript* levels = LevelManagerScript::Instance()) {
            engine::Log::Info("Developer key: the finish line is replayed");
            levels->ReplayFinishLine();
        }
    }
    if (Input::KeyDown(Key::C)) {
        engine::Log::Info("Developer key: the chisel stops flying");
        chisel.StopFlying();
    }
    if (Input::KeyDown(Key::X)) {
        engine::Log::Info("Developer key: the chisel starts flying");
        chisel.StartFlying();
    }
}
#else
// The same signature with an empty body, so the caller needs no build check of its own.
void CheckChiselKeys(ChiselScript&) {}
#endif

}  // namespace DevAids
