#pragma once
// The player's pointer and the developer keys, as game code reads them anywhere:
//
//     if (Input::PointerDown()) StartCarving(Input::PointerPosition());
//     if (Input::KeyDown(Key::J)) ToggleDebugLines();
//
// Positions are pixels with the origin at the bottom-left. The state changes once a frame, in the world's
// input phase (Install), so every component sees the same answers for the whole frame; see InputSystem for
// how a down and up arriving between two frames become two frames.
//
// UI capture: when the UI takes a press (it hit a button), it calls SetPointerCapturedByUi(true) and, until
// the next press begins, PointerDown/Held/Up here read false and PointerDelta reads zero, so the game does not
// also carve under the button. The UI itself reads the raw state through System(). To hide the press from
// FixedUpdate too, mark it in an input-phase hook ordered after c_HookOrder.

#include "engine/core/Types.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"

#include <filesystem>

namespace engine {

class Input {
public:
    static constexpr int c_HookOrder = -1000;

    // Applies queued events at the start of every frame of `world` and releases what is held when the world
    // loses focus. Installing again into the same world does nothing.
    static void Install(World& world);
    // The process's input state; the window feeds it through Sink().
    static InputSystem& System();
    static IInputSink& Sink() { return System(); }

    static bool PointerDown() { return System().PointerDown() && !System().PointerCapturedByUi(); }
    static bool PointerHeld() { return System().PointerHeld() && !System().PointerCapturedByUi(); }
    static bool PointerUp() { return System().PointerUp() && !System().PointerCapturedByUi(); }
    static Vector2 PointerPosition() { return System().PointerPosition(); }
    static Vector2 PointerDelta() { return System().PointerCapturedByUi() ? Vector2(0.0f) : System().PointerDelta(); }

    static bool KeyDown(Key key) { return System().KeyDown(key); }
    static bool KeyHeld(Key key) { return System().KeyHeld(key); }
    static bool KeyUp(Key key) { return System().KeyUp(key); }

    static void SetPointerCapturedByUi(bool captured) { System().SetPointerCapturedByUi(captured); }
    static bool PointerCapturedByUi() { return System().PointerCapturedByUi(); }

    // Loads and starts a script (`--script FILE`); false, with the error logged, when it cannot be used.
    static bool RunScript(const std::filesystem::path& file);
    static void RunScript(InputScript script) { System().RunScript(std::move(script)); }
    static bool ScriptRunning() { return System().ScriptRunning(); }

    static void Reset() { System().Reset(); }
};

}  // namespace engine
