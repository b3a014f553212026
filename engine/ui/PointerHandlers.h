#pragma once
// What components on UI elements implement to hear the pointer. The UI system finds them with dynamic_cast:
// for each event, on the element hit or the nearest ancestor that has one, every enabled component of that
// object that implements the interface is called.
//
//   down    the press began on the element
//   up      the press that began on the element ended, wherever the pointer is by then
//   click   the press began and ended on the element without turning into a drag
//   drag    the pointer moved further than the drag threshold while pressed; begin, every frame it stays
//           pressed, end

#include "engine/core/Types.h"

namespace engine {

class Object;

struct PointerEvent {
    Vector2 Position{0.0f};       // screen pixels, origin at the bottom left
    Vector2 PressPosition{0.0f};  // where the press began
    Vector2 Delta{0.0f};          // movement since the previous frame
    Object* Pressed = nullptr;    // the element the press hit (valid during the call)
    bool Dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

}  // namespace engine
