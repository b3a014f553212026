#pragma once
// Runs the canvases of a world each frame: lays every element out, routes the pointer to elements, and
// builds the draw list.
//
//   input phase (just after Input applies the frame's events)
//       layout; the topmost hit under the pointer. A press that hits the UI is marked captured in Input, so
//       the game's own pointer reading (and FixedUpdate) does not also see it.
//   pointer-event phase
//       down, drag, up and click delivered to the handlers (PointerHandlers.h).
//   render phase (before the renderer's hook)
//       layout again (tweens and LateUpdate have moved things), then the draw list, which the renderer draws
//       in its overlay step through UiRenderAdapter.
//
// Hits: canvases from the highest sort order down, and inside one canvas from the last-drawn element back
// (later siblings draw over earlier ones, children over their parents). Only enabled raycast-target graphics
// are hit, inside every mask above them, under groups that block input, on canvases that receive the pointer.

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGroup.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Object;
class UiRect;

class UiSystem {
public:
    static constexpr int c_RenderHookOrder = -100;  // before the renderer's hook (Renderer::c_HookOrder)

    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of the most recently created live one.
    static UiSystem* Current();

    // The press in progress began on the UI (true through the frame of its release).
    bool PointerCaptured() const { return m_Pressing || m_ReleasedThisFrame; }
    // A raycast target lies under the pointer.
    bool PointerOverUi() const { return m_PointerOverUi; }

    // How far, in pixels, a press moves before it becomes a drag.
    float DragThreshold() const { return m_DragThreshold; }
    void SetDragThreshold(float pixels) { m_DragThreshold = pixels > 0.0f ? pixels : 0.0f; }

    // Lays out every canvas now.
    void UpdateLayout();
    // Lays out, then finds the topmost element taking hits at a screen point; null when none.
    Object* Raycast(const Vector2& screen);
    // Lays out and builds the frame's draw list.
    const UiDrawList& BuildDrawList();
    // Where a scripted click on `name` lands (`at N click NAME`, InputScript.h): the first active element, in
    // hierarchy order, that carries a component registered as `name` (its exact type) or is named `name`; then
    // the centre of the first active button on it or below it, else its own centre. None when nothing matches.
    std::optional<Vector2> ClickPoint(std::string_view name) const;
    // The list built in this frame's render phase; what it points at lives until the end of the frame.
    const UiDrawList& DrawList() const { return m_DrawList; }

private:
    struct Node {
        UiRect* Element = nullptr;
        Graphic* Visual = nullptr;
        Rect Local;
        float Alpha = 1.0f;
        bool BlocksInput = true;
        int Clip = -1;
    };
    struct CanvasNodes {
        Canvas* Root = nullptr;
        uint32_t First = 0;
        uint32_t End = 0;
    };

    Object* HitTest(const Vector2& screen) const;
    void Walk(UiRect& rect, const Rect& parent, const UiGroup::Effect& above, int clip, bool canvasRoot);
    void CollectCanvases();
    void SampleInput();
    void DeliverPointer();
    void Draw();

    World& m_World;
    HookId m_InputHook;
    HookId m_PointerHook;
    HookId m_RenderHook;
    UiSystem* m_Previous = nullptr;

    std::vector<Canvas*> m_Canvases;  // root canvases, bottom to top
    std::vector<CanvasNodes> m_CanvasNodes;
    std::vector<Node> m_Nodes;
    std::vector<Rect> m_Clips;
    UiDrawList m_DrawList;

    // Pointer state.
    float m_DragThreshold = 12.0f;
    bool m_PointerOverUi = false;
    bool m_DownThisFrame = false;
    bool m_UpThisFrame = false;
    bool m_Pressing = false;
    bool m_ReleasedThisFrame = false;
    bool m_Dragging = false;
    Vector2 m_Position{0.0f};
    Vector2 m_LastPosition{0.0f};
    Vector2 m_PressPosition{0.0f};
    Handle<Object> m_PressHit;
    Handle<Object> m_UpTarget;
    Handle<Object> m_ClickTarget;
    Handle<Object> m_DragTarget;
    Handle<Object> m_ReleaseHit;
};

}  // namespace engine
