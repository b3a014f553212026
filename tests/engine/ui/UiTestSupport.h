#pragma once
// A world with a UI system on a 1080x1920 screen (one canvas unit is one pixel), and helpers to build elements and script the pointer.

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace ui_test {

using engine::Vector2;

inline void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class UiTest : public testing_support::WorldTest {
protected:
    UiTest() {
        engine::Display::SetSize(1080, 1920);
        engine::Screen::ClearSafeArea();
        engine::Input::Reset();
    }

    engine::Canvas& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::Object& object = World.CreateObject(name);
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.SetSortOrder(sortOrder);
        return canvas;
    }

    // An element of a fixed size at a point of its parent (anchors equal), or stretched (anchors apart).
    engine::UiRect& MakeElement(const std::string& name, engine::Component& parent, Vector2 anchorMin,
                                Vector2 anchorMax, Vector2 sizeDelta, Vector2 position = Vector2(0.0f),
                                Vector2 pivot = Vector2(0.5f)) {
        engine::Object& object = World.CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<engine::UiRect>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(position);
        return rect;
    }

    // Pointer events as the window sends them; each takes effect in the next frame.
    void Press(Vector2 at) { engine::Input::Sink().OnPointer(engine::PointerAction::Down, at.x, at.y, 0); }
    void MoveTo(Vector2 at) { engine::Input::Sink().OnPointer(engine::PointerAction::Move, at.x, at.y, 0); }
    void Release(Vector2 at) { engine::Input::Sink().OnPointer(engine::PointerAction::Up, at.x, at.y, 0); }
    // A press and release in two frames.
    void Tap(Vector2 at) {
        Press(at);
        Step();
        Release(at);
        Step();
    }

    engine::UiSystem Ui{World};
};

}  // namespace ui_test
