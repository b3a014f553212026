#pragma once

// The seam between the platform event pump and engine/input. The window forwards raw
// device events here; engine/input implements it and turns them into per-frame state.
// Plain numbers only, so nothing downstream depends on SDL.

namespace engine {

enum class PointerAction { Down, Up, Move };

class IInputSink {
public:
    virtual ~IInputSink() = default;

    // Position in window pixels with the origin at the bottom-left. The mouse reports
    // as pointer id 0 (left button only); touch fingers report their own small ids from 1.
    virtual void OnPointer(PointerAction action, float x, float y, int id) = 0;

    // Code is the SDL keycode value as a plain int (letters are their lower-case ASCII,
    // e.g. 'r'; Escape is 27). Down is false on release; auto-repeat is not forwarded.
    virtual void OnKey(int code, bool down) = 0;
};

} // namespace engine
