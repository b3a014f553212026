/*
 * Runs the UI's frame through three world hooks: pointer sampling, pointer event delivery and the
 * building of the draw list. UpdateLayout walks the active root canvases in sort order and
 * flattens them into m_Nodes, m_Clips and m_CanvasNodes, which hit testing reads backwards and
 * drawing reads forwards, so what is drawn last is hit first. SampleInput only records what the
 * pointer did; DeliverPointer later turns those flags and the remembered press targets into
 * handler calls. Layout is done again before drawing, so changes made by handlers or game code in
 * between show in the same frame.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiModelView.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {

namespace {

UiSystem* s_Current = nullptr;

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

template <class I>
bool HasHandler(const Object& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        // Disabled handlers do not count, so the search in FindHandler goes on to an ancestor
        // whose handler is enabled.
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
    }
    return false;
}

// The element itself or its nearest ancestor that handles I.
template <class I>
Object* FindHandler(Object* from) {
    for (Object* o = from; o; o = o->Parent()) {
        // A destroyed object ends the search instead of being skipped, so nothing above it is
        // found either.
        if (o->IsDestroyed()) return nullptr;
        if (HasHandler<I>(*o)) return o;
    }
    return nullptr;
}

// Calls every enabled handler of I on the object. Handlers may destroy things or add components: the count
// is taken first and every component is checked as it comes.
template <class I, class F>
void Deliver(Object* object, F&& call) {
    if (!object || object->IsDestroyed()) return;
    const size_t count = object->ComponentCount();
    for (size_t i = 0; i < count && i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (I* handler = dynamic_cast<I*>(c)) call(*handler);
    }
}

}  // namespace

UiSystem* UiSystem::Current() { return s_Current; }

UiSystem::UiSystem(World& world) : m_World(world), m_Previous(s_Current) {
    s_Current = this;
    Input::Install(world);
    // The finder captures no system and asks Current() at each call, so it follows a change of
    // current system and finds nothing when there is none.
    Input::System().SetClickFinder([](std::string_view name) -> std::optional<Vector2> {
        const UiSystem* ui = Current();
        return ui ? ui->ClickPoint(name) : std::nullopt;
    });
    // The order one above Input's own hook lets SampleInput read this frame's pointer state rather
    // than the last one's.
    m_InputHook = world.AddHook(FramePhase::Input, [this] { SampleInput(); }, Input::c_HookOrder + 1);
    m_PointerHook = world.AddHook(FramePhase::PointerEvents, [this] { DeliverPointer(); });
    m_RenderHook = world.AddHook(FramePhase::Render, [this] { BuildDrawList(); }, c_RenderHookOrder);
}

UiSystem::~UiSystem() {
    m_World.RemoveHook(m_InputHook);
    m_World.RemoveHook(m_PointerHook);
    m_World.RemoveHook(m_RenderHook);
    // When another system has become current since, it stays current.
    if (s_Current == this) s_Current = m_Previous;
}

// ---- Layout ----------------------------------------------------------------------------------------------

void UiSystem::CollectCanvases() {
    m_Canvases.clear();
    for (Canvas* canvas : Canvas::All()) {
        if (&canvas->GetWorld() != &m_World || canvas->IsDestroyed() || !canvas->IsActiveAndEnabled()) continue;
        if (!canvas->IsRoot()) continue;
        m_Canvases.push_back(canvas);
    }
    // Insertion sort: stable, in place, and the list is short.
    for (size_t i = 1; i < m_Canvases.size(); ++i) {
        Canvas* c = m_Canvases[i];
        size_t j = i;
        // Strictly greater leaves equal orders as they came: 5, 0, 5 becomes 0, 5, 5 with the
        // first 5 still ahead of the second.
        while (j > 0 && m_Canvases[j - 1]->SortOrder() > c->SortOrder()) {
            m_Canvases[j] = m_Canvases[j - 1];
            --j;
        }
        m_Canvases[j] = c;
    }
}

// Rebuilds all the lists from nothing. A node's clip is an index into m_Clips, so nodes and clips
// are valid only together, from the same pass.
void UiSystem::UpdateLayout() {
    CollectCanvases();
    m_Nodes.clear();
    m_Clips.clear();
    m_CanvasNodes.clear();
    for (Canvas* canvas : m_Canvases) {
        CanvasNodes span;
        span.Root = canvas;
        // First and End form a half-open range; a canvas that adds no nodes has both equal.
        span.First = static_cast<uint32_t>(m_Nodes.size());
        canvas->Refresh();
        Walk(canvas->GetUiRect(), Rect{}, UiGroup::Effect{}, -1, true);
        span.End = static_cast<uint32_t>(m_Nodes.size());
        m_CanvasNodes.push_back(span);
    }
}

// Depth first: an element's node is added before those of its children, and siblings follow in
// child order, so later nodes lie on top. The parent rect, group effect and clip index are handed
// down as arguments, which keeps a branch from affecting its siblings.
void UiSystem::Walk(UiRect& rect, const Rect& parent, const UiGroup::Effect& above, int clip, bool canvasRoot) {
    const std::vector<UiComponent*>& parts = rect.Parts();
    // Fitting comes before the rect is computed, so a size changed here already counts in this
    // pass.
    for (size_t i = 0; i < parts.size(); ++i) parts[i]->FitSelf(rect);
    // A root canvas has no parent rect to be placed in, so its own rect is read and the empty one
    // passed in is not used.
    const Rect local = canvasRoot ? rect.GetRect() : rect.ApplyWithParent(parent);

    const UiGroup::Effect effect = rect.GetGroup() ? rect.GetGroup()->Combine(above) : above;
    if (rect.GetGraphic() || rect.GetModelView()) {
        Node node;
        node.Element = &rect;
        node.Visual = rect.GetGraphic();
        node.Local = local;
        node.Alpha = effect.Alpha;
        node.BlocksInput = effect.BlocksInput;
        node.Clip = clip;
        m_Nodes.push_back(node);
    }

    int childClip = clip;
    // The mask's own node was added above with the outer clip; only the children get the new one.
    if (rect.GetMask()) {
        Vector2 corners[4];
        rect.ScreenCorners(corners);
        Vector2 lo = corners[0], hi = corners[0];
        for (const Vector2& c : corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        Rect bounds = Rect::FromMinMax(lo, hi);
        // Nested masks narrow each other: an outer span of 0 to 100 and an inner one of 60 to 140
        // leave 60 to 100. The clip is the upright box around the corners, so a rotated mask clips
        // to more than its own shape.
        if (clip >= 0) bounds = bounds.Intersect(m_Clips[static_cast<size_t>(clip)]);
        childClip = static_cast<int>(m_Clips.size());
        m_Clips.push_back(bounds);
    }

    // Children are arranged once this rect is known and before they are walked, so the walk below
    // picks up their new places.
    for (size_t i = 0; i < parts.size(); ++i) parts[i]->ArrangeChildren(rect);
    for (Transform* child : rect.GetTransform().Children()) {
        const Object& object = child->GetObject();
        if (!object.ActiveSelf() || object.IsDestroyed()) continue;
        UiRect* childRect = UiRect::Of(object);
        if (!childRect) continue;
        Walk(*childRect, local, effect, childClip, false);
    }
}

// ---- Pointer ---------------------------------------------------------------------------------------------

Object* UiSystem::Raycast(const Vector2& screen) {
    UpdateLayout();
    return HitTest(screen);
}

// Goes from the topmost canvas and node down and returns the first match. It uses the lists of the
// last UpdateLayout, so callers refresh them first. Alpha is not looked at: a fully faded element
// still takes the pointer while its group blocks input.
Object* UiSystem::HitTest(const Vector2& screen) const {
    for (size_t c = m_CanvasNodes.size(); c-- > 0;) {
        const CanvasNodes& span = m_CanvasNodes[c];
        if (!span.Root->ReceivesPointer()) continue;
        for (uint32_t i = span.End; i-- > span.First;) {
            const Node& node = m_Nodes[i];
            // A node that has only a model view carries no Visual and so is never hit.
            if (!node.Visual || !node.Visual->RaycastTarget() || !node.BlocksInput) continue;
            if (node.Element->IsDestroyed()) continue;
            if (node.Clip >= 0 && !m_Clips[static_cast<size_t>(node.Clip)].Contains(screen)) continue;
            Vector2 local;
            if (!node.Element->ScreenToLocalPoint(screen, local)) continue;
            if (node.Local.Contains(local)) return &node.Element->GetObject();
        }
    }
    return nullptr;
}

void UiSystem::SampleInput() {
    const InputSystem& input = Input::System();
    m_DownThisFrame = false;
    m_UpThisFrame = false;
    m_ReleasedThisFrame = false;

    UpdateLayout();
    m_Position = input.PointerPosition();
    Object* hit = HitTest(m_Position);
    m_PointerOverUi = hit != nullptr;

    if (input.PointerDown()) {
        m_Pressing = false;
        m_Dragging = false;
        m_PressHit = m_UpTarget = m_ClickTarget = m_DragTarget = m_ReleaseHit = nullptr;
        // A press over no UI leaves m_Pressing false, so its later movement and release reach no
        // handler here.
        if (hit) {
            m_Pressing = true;
            m_DownThisFrame = true;
            m_PressHit = hit;
            m_PressPosition = m_Position;
            m_LastPosition = m_Position;
            Input::SetPointerCapturedByUi(true);
        }
    } else if (m_Pressing && (input.PointerUp() || !input.PointerHeld())) {
        // A press that vanished without a release (input reset) ends like one, over nothing.
        m_UpThisFrame = true;
        m_ReleaseHit = input.PointerUp() ? hit : nullptr;
    }
}

void UiSystem::DeliverPointer() {
    PointerEvent event;
    event.Position = m_Position;
    event.PressPosition = m_PressPosition;
    event.Delta = m_Position - m_LastPosition;
    event.Pressed = m_PressHit.Get();
    event.Dragging = m_Dragging;

    if (m_DownThisFrame) {
        Object* pressed = m_PressHit.Get();
        // The targets are fixed at the press, so release and drag go to the elements found now,
        // wherever the pointer moves. They are looked up before OnPointerDown runs, as that
        // handler may change the tree.
        m_UpTarget = FindHandler<IPointerUpHandler>(pressed);
        m_ClickTarget = FindHandler<IPointerClickHandler>(pressed);
        m_DragTarget = FindHandler<IDragHandler>(pressed);
        Deliver<IPointerDownHandler>(FindHandler<IPointerDownHandler>(pressed),
                                     [&](IPointerDownHandler& h) { h.OnPointerDown(event); });
    }

    // The frame that passes the threshold sends OnBeginDrag without OnDrag. With a threshold of
    // 10, moves to 6 and then 11 from the press start the drag on the second. If the release falls
    // in that same frame, OnEndDrag follows below.
    if (m_Pressing && !m_Dragging && m_DragTarget.Get() &&
        glm::length(m_Position - m_PressPosition) > m_DragThreshold) {
        // The press becomes a drag of an element above: the pressed element hears its release now and will
        // not click.
        m_Dragging = true;
        event.Dragging = true;
        Deliver<IPointerUpHandler>(m_UpTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        m_UpTarget = nullptr;
        m_ClickTarget = nullptr;
        Deliver<IDragHandler>(m_DragTarget.Get(), [&](IDragHandler& h) { h.OnBeginDrag(event); });
    } else if (m_Dragging && !m_UpThisFrame) {
        Deliver<IDragHandler>(m_DragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(event); });
    }

    if (m_UpThisFrame) {
        if (m_Dragging) Deliver<IDragHandler>(m_DragTarget.Get(), [&](IDragHandler& h) { h.OnEndDrag(event); });
        // After a drag m_UpTarget is already null and Deliver ignores it, so the release is not
        // heard twice.
        Deliver<IPointerUpHandler>(m_UpTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(event); });
        Object* click = m_ClickTarget.Get();
        // A click needs press and release to lead to the same handler, not the same element:
        // pressing a button's label and releasing on its background still clicks when the button
        // handles both.
        if (click && !m_Dragging && FindHandler<IPointerClickHandler>(m_ReleaseHit.Get()) == click)
            Deliver<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(event); });
        m_Pressing = false;
        m_Dragging = false;
        m_ReleasedThisFrame = true;
        m_PressHit = m_UpTarget = m_ClickTarget = m_DragTarget = m_ReleaseHit = nullptr;
    }
    // Kept up to date in every frame, pressed or not, so Delta covers one frame's movement.
    m_LastPosition = m_Position;
}

// ---- Drawing ---------------------------------------------------------------------------------------------

void UiSystem::Draw() {
    m_DrawList.Clear();
    for (const CanvasNodes& span : m_CanvasNodes) {
        m_DrawList.BeginCanvas(span.Root->SortOrder());
        const float scale = span.Root->ScaleFactor();
        for (uint32_t i = span.First; i < span.End; ++i) {
            const Node& node = m_Nodes[i];
            // Skips only this element; children have nodes of their own with their own combined
            // alpha.
            if (node.Alpha <= 0.0f) continue;
            m_DrawList.SetClip(node.Clip >= 0 ? &m_Clips[static_cast<size_t>(node.Clip)] : nullptr);
            m_DrawList.SetTransform(node.Element->GetTransform().LocalToWorld());
            if (node.Visual) {
                Color color = Multiply(node.Visual->GetColor(), node.Visual->Tint());
                color.a *= node.Alpha;
                node.Visual->Populate(m_DrawList, node.Local, color, scale);
            }
            // Added after the element's graphic, so the graphic lies behind the model.
            if (const UiModelView* view = node.Element->GetModelView())
                m_DrawList.AddModelView(view->ScreenRect(), *view);
        }
    }
}

// The result is the system's own list, which the next build overwrites.
const UiDrawList& UiSystem::BuildDrawList() {
    UpdateLayout();
    const uint64_t epoch = FontAtlas::Epoch();
    Draw();
    // A label that made a font atlas start afresh left earlier labels of this frame pointing at glyphs that
    // are gone; once more puts them all in the fresh atlas.
    if (FontAtlas::Epoch() != epoch) Draw();
    return m_DrawList;
}

}  // namespace engine
