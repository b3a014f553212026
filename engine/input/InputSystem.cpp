/*
 * Turns a stream of pointer and key events into button state that changes once a frame. OnPointer
 * and OnKey just queue; BeginFrame applies the queue in order until an event has to wait. State
 * changes are stamped with m_Frame, and that stamp both answers the down and up queries and stops
 * a second change in the same frame. Scripts and ReleaseAll use the same queue, so their events
 * obey the same rules.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

InputSystem::InputSystem() { m_Queue.reserve(256); }

// Maps a code to its place in m_Keys, or -1. 32 stays 32, c_PositionKeyBit | 5 becomes 128 + 5 =
// 133, and 200 without the bit is refused.
int InputSystem::KeySlot(int code) {
    if (code >= 0 && code < static_cast<int>(c_DirectKeys)) return code;
    if ((code & c_PositionKeyBit) != 0) {
        const int position = code & ~c_PositionKeyBit;
        if (position >= 0 && position < static_cast<int>(c_PositionKeys))
            return static_cast<int>(c_DirectKeys) + position;
    }
    return -1;
}

const InputSystem::KeyState* InputSystem::FindKey(Key key) const {
    const int slot = KeySlot(static_cast<int>(key));
    return slot < 0 ? nullptr : &m_Keys[static_cast<size_t>(slot)];
}

bool InputSystem::KeyDown(Key key) const {
    const KeyState* k = FindKey(key);
    return k && k->Held && k->ChangedFrame == m_Frame;
}

bool InputSystem::KeyHeld(Key key) const {
    const KeyState* k = FindKey(key);
    return k && k->Held;
}

bool InputSystem::KeyUp(Key key) const {
    const KeyState* k = FindKey(key);
    return k && !k->Held && k->ChangedFrame == m_Frame;
}

void InputSystem::Enqueue(const QueuedEvent& event) {
    // Merging just with the last entry keeps moves on their own side of a down or up. It comes
    // before the size check, so a full queue ending in a move can still take the newest position.
    if (!event.IsKey && event.Action == PointerAction::Move && !m_Queue.empty()) {
        QueuedEvent& last = m_Queue.back();
        if (!last.IsKey && last.Action == PointerAction::Move && last.Id == event.Id) {
            last.Position = event.Position;
            return;
        }
    }
    if (m_Queue.size() >= c_MaxQueued) {
        // Only a stalled frame loop gets here; dropping beats growing without bound.
        if (!m_OverflowReported) Log::Warning("Input: more than {} events between frames; dropping", c_MaxQueued);
        m_OverflowReported = true;
        return;
    }
    m_Queue.push_back(event);
}

void InputSystem::OnPointer(PointerAction action, float x, float y, int id) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    Enqueue({false, action, Vector2(x, y), id, false});
}

void InputSystem::OnKey(int code, bool down) {
    // ApplyKey indexes m_Keys without a check and relies on this one.
    if (KeySlot(code) < 0) return;
    Enqueue({true, PointerAction::Move, Vector2(0.0f), code, down});
}

bool InputSystem::ApplyPointer(const QueuedEvent& e) {
    switch (e.Action) {
        case PointerAction::Down:
            if (m_Held) {
                // A second finger is ignored; a repeated down of the held pointer is only a move.
                if (e.Id == m_ActiveId) m_Position = e.Position;
                return true;
            }
            if (m_PointerChangedFrame == m_Frame) return false;
            m_Held = true;
            m_ActiveId = e.Id;
            // Moving the frame start as well keeps the jump to a new press out of PointerDelta.
            m_Position = m_FrameStartPosition = m_PressPosition = e.Position;
            m_DownFrame = m_PointerChangedFrame = m_Frame;
            m_CapturedByUi = false;
            return true;
        case PointerAction::Move:
            if (!m_Held || e.Id == m_ActiveId) m_Position = e.Position;
            return true;
        case PointerAction::Up:
            if (!m_Held || e.Id != m_ActiveId) return true;
            if (m_PointerChangedFrame == m_Frame) return false;
            m_Held = false;
            m_Position = e.Position;
            m_UpFrame = m_PointerChangedFrame = m_Frame;
            return true;
    }
    return true;
}

bool InputSystem::ApplyKey(const QueuedEvent& e) {
    KeyState& k = m_Keys[static_cast<size_t>(KeySlot(e.Id))];
    if (k.Held == e.Down) return true;  // a repeat, or the release of a key we never saw go down
    if (k.ChangedFrame == m_Frame) return false;
    k.Held = e.Down;
    k.ChangedFrame = m_Frame;
    return true;
}

void InputSystem::BeginFrame() {
    // The frame number must go up first, since the stamps are compared with it. The script then
    // queues its events before the loop, so they can apply in this same frame.
    ++m_Frame;
    if (m_Script) m_Script->Emit(++m_ScriptFrame, *this, &m_ClickFinder);
    m_FrameStartPosition = m_Position;
    size_t applied = 0;
    while (applied < m_Queue.size()) {
        const QueuedEvent& e = m_Queue[applied];
        if (!(e.IsKey ? ApplyKey(e) : ApplyPointer(e))) break;
        ++applied;
    }
    m_Queue.erase(m_Queue.begin(), m_Queue.begin() + static_cast<std::ptrdiff_t>(applied));
    if (m_Queue.size() < c_MaxQueued / 2) m_OverflowReported = false;
}

// Goes through the queue, behind events already waiting, so that the releases show up as PointerUp
// and KeyUp.
void InputSystem::ReleaseAll() {
    if (m_Held) Enqueue({false, PointerAction::Up, m_Position, m_ActiveId, false});
    for (size_t slot = 0; slot < m_Keys.size(); ++slot) {
        if (!m_Keys[slot].Held) continue;
        const int code =
            slot < c_DirectKeys ? static_cast<int>(slot) : (c_PositionKeyBit | static_cast<int>(slot - c_DirectKeys));
        Enqueue({true, PointerAction::Move, Vector2(0.0f), code, false});
    }
}

void InputSystem::Reset() {
    m_Queue.clear();
    m_Keys.fill(KeyState{});
    m_Script.reset();
    m_ScriptFrame = 0;
    m_Frame = 0;
    // With m_Frame at 0, a stamp of 0 would read as a down or up in this frame.
    m_DownFrame = m_UpFrame = m_PointerChangedFrame = c_Never;
    m_Position = m_FrameStartPosition = m_PressPosition = Vector2(0.0f);
    m_ActiveId = -1;
    m_Held = false;
    m_CapturedByUi = false;
    m_OverflowReported = false;
}

void InputSystem::RunScript(InputScript script) {
    // A script that has already been played starts again from its first event.
    script.Rewind();
    m_Script = std::move(script);
    m_ScriptFrame = 0;
}

}  // namespace engine
