#pragma once
// Pressed and clicked flags of the UI element on its object: pressed from pointer down to pointer up; clicked
// from the pointer up until the end of that frame.

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

class PressedClickedComponent final : public engine::Component,
                                      public engine::IPointerDownHandler,
                                      public engine::IPointerUpHandler {
public:
    bool IsPressed() const { return ispressed; }
    bool IsClicked() const { return isclick; }

    void OnPointerDown(const engine::PointerEvent&) override { ispressed = true; }
    void OnPointerUp(const engine::PointerEvent&) override {
        ispressed = false;
        isclick = true;
    }

protected:
    void LateUpdate() override { isclick = false; }

private:
    bool ispressed = false;
    bool isclick = false;
};
