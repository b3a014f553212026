#pragma once
// Pointer and keyboard state, one frame at a time. Events from the window (or a script) queue up between
// frames; BeginFrame, run in the world's input phase, applies them.
//
// One change per button per frame: each button (the pointer, every key) changes at most once in a frame. An
// event that would change it a second time waits, with every event after it, for the next frame. So a tap
// whose down and up both arrive between two frames reads "down" for exactly one frame and "up" in the next:
// no press is ever lost, and no frame sees a press and its release at once.
//
// The primary pointer is the first one to go down while none is held (the mouse, or the first finger); other
// fingers are ignored until it lifts. Moves with no press held (the mouse hovering) move the position.
//
// This is the raw state, which the UI reads. Game code reads Input, which also honours the UI's capture.

#include "engine/core/Types.h"
#include "engine/input/InputScript.h"
#include "engine/input/Key.h"
#include "engine/platform/InputSink.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class InputSystem final : public IInputSink {
public:
    InputSystem();

    // From the platform: queued until the next BeginFrame. Consecutive moves of one pointer merge.
    void OnPointer(PointerAction action, float x, float y, int id) override;
    void OnKey(int code, bool down) override;

    // Plays the script's steps due this frame, then applies queued events. Allocates nothing.
    void BeginFrame();
    // Queues the release of whatever is held (focus lost: the release would go to another window).
    void ReleaseAll();
    // Forgets all state, queued events and the script.
    void Reset();

    bool PointerDown() const { return m_DownFrame == m_Frame; }
    bool PointerHeld() const { return m_Held; }
    bool PointerUp() const { return m_UpFrame == m_Frame; }
    // Pixels, origin at the bottom-left.
    Vector2 PointerPosition() const { return m_Position; }
    // Movement since the previous frame; on the frame of a press, since the press.
    Vector2 PointerDelta() const { return m_Position - m_FrameStartPosition; }
    // Where the current (or last) press went down.
    Vector2 PressPosition() const { return m_PressPosition; }

    bool KeyDown(Key key) const;
    bool KeyHeld(Key key) const;
    bool KeyUp(Key key) const;

    // The UI took the current press; cleared when the next press begins.
    void SetPointerCapturedByUi(bool captured) { m_CapturedByUi = captured; }
    bool PointerCapturedByUi() const { return m_CapturedByUi; }

    // Starts a script; its frame 1 is the next BeginFrame. Real events keep working alongside it.
    void RunScript(InputScript script);
    void StopScript() { m_Script.reset(); }
    bool ScriptRunning() const { return m_Script && !m_Script->Finished(); }
    // Where the script's clicks land (the UI installs it). Kept across Reset.
    void SetClickFinder(InputScript::ClickFinder finder) { m_ClickFinder = std::move(finder); }
    // Frames played since BeginFrame first ran (since the last Reset).
    uint64_t FrameNumber() const { return m_Frame; }

private:
    struct QueuedEvent {
        bool IsKey;
        PointerAction Action;
        Vector2 Position;
        int Id;  // pointer id, or key code
        bool Down;
    };
    static constexpr uint64_t c_Never = ~uint64_t{0};
    struct KeyState {
        bool Held = false;
        uint64_t ChangedFrame = c_Never;
    };

    static constexpr size_t c_MaxQueued = 4096;
    // Printable codes index directly; position keys (bit 30) follow them.
    static constexpr size_t c_DirectKeys = 128;
    static constexpr size_t c_PositionKeys = 512;

    static int KeySlot(int code);
    const KeyState* FindKey(Key key) const;
    void Enqueue(const QueuedEvent& event);
    // False when the event must wait for the next frame.
    bool ApplyPointer(const QueuedEvent& event);
    bool ApplyKey(const QueuedEvent& event);

    std::vector<QueuedEvent> m_Queue;
    std::array<KeyState, c_DirectKeys + c_PositionKeys> m_Keys;
    std::optional<InputScript> m_Script;
    uint64_t m_ScriptFrame = 0;
    InputScript::ClickFinder m_ClickFinder;
    uint64_t m_Frame = 0;
    uint64_t m_DownFrame = c_Never;
    uint64_t m_UpFrame = c_Never;
    uint64_t m_PointerChangedFrame = c_Never;
    Vector2 m_Position{0.0f};
    Vector2 m_FrameStartPosition{0.0f};
    Vector2 m_PressPosition{0.0f};
    int m_ActiveId = -1;
    bool m_Held = false;
    bool m_CapturedByUi = false;
    bool m_OverflowReported = false;
};

}  // namespace engine
