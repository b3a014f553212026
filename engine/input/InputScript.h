#pragma once
// Scripted pointer and key input for tests and demos. A script is a list of timed steps; played by the input
// system, it sends the same events the window would, so everything downstream behaves as with a real finger.
//
// Text form (`--script FILE`), one step per line, `#` starts a comment:
//
//     at 10 press 270 480          # finger down at (270, 480)
//     at 10 move 270 900 over 30   # then drags there, arriving at frame 40 ("drag" is the same word)
//     at 45 release                # finger up where it is ("release X Y" moves there first)
//     at 60 tap 100 200            # down and up in the same frame: down at 60, up at 61
//     at 70 key Space down         # also "up", or "press" for down then up
//     at 80 click ReviveButton     # a tap on a UI element found by name when frame 80 comes (see Click)
//
// Frames count the frames played since the script started, from 1 (so, from start-up, they are the world's
// frame numbers). Positions are pixels with the origin at the bottom-left. A move "over K" frames starting at
// frame N moves in K even steps at frames N+1 .. N+K, from wherever the pointer was at frame N.

#include "engine/core/Types.h"
#include "engine/input/Key.h"
#include "engine/platform/InputSink.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputScript {
public:
    // Where a click lands: the screen point (pixels, bottom-left origin) of what `name` names, or none. The UI
    // provides it (UiSystem::ClickPoint), since it alone knows what is on screen.
    using ClickFinder = std::function<std::optional<Vector2>(std::string_view name)>;

    // Steps may be added in any order; equal frames keep the order they were added in.
    InputScript& Press(uint64_t frame, Vector2 position);
    InputScript& Move(uint64_t frame, Vector2 position, uint32_t overFrames = 0);
    InputScript& Release(uint64_t frame);
    InputScript& Release(uint64_t frame, Vector2 position);
    InputScript& Tap(uint64_t frame, Vector2 position);
    InputScript& KeyDown(uint64_t frame, Key key);
    InputScript& KeyUp(uint64_t frame, Key key);
    // A tap (down at `frame`, up at the next) on what the click finder gives for `name` at `frame`. When it
    // finds nothing, an error naming `name` is logged and the script goes on.
    InputScript& Click(uint64_t frame, std::string name);

    // A script with a clear error naming the line, or none; a script is used whole or not at all.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName = "input script");
    static std::optional<InputScript> Load(const std::filesystem::path& file);

    // Sends the events due up to `frame` (from 1) that were not sent yet. Allocates nothing, clicks aside.
    void Emit(uint64_t frame, IInputSink& sink, const ClickFinder* findClick = nullptr);
    bool Finished() const { return m_Next >= m_Events.size(); }
    // The frame of the last event; 0 for an empty script.
    uint64_t LastFrame() const;
    size_t EventCount() const { return m_Events.size(); }
    void Rewind() { m_Next = 0; }

private:
    // Steps as written; expanded into events, in frame order, on first use.
    struct Step {
        enum class Kind { Press, Move, Release, MoveAndRelease, Tap, KeyDown, KeyUp, Click };
        Kind Type;
        uint64_t Frame;
        Vector2 Position{0.0f};
        uint32_t OverFrames = 0;
        Key KeyCode = Key::None;
        uint32_t Name = 0;  // of a click, in m_Names
    };
    struct Event {
        uint64_t Frame;
        uint64_t Order;  // ties between equal frames keep the order of the steps
        bool IsKey;
        PointerAction Action;
        Vector2 Position;
        Key KeyCode;
        bool Down;
        int32_t Click = -1;  // a click: its name in m_Names, resolved when it is sent
    };

    InputScript& AddStep(const Step& step);
    void Expand();

    std::vector<Step> m_Steps;
    std::vector<std::string> m_Names;
    std::vector<Event> m_Events;
    bool m_Expanded = true;
    size_t m_Next = 0;
};

}  // namespace engine
