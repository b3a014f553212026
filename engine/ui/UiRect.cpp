/*
 * Computes an element's rect from its anchors, pivot and size against its parent's rect, and keeps
 * the Transform in step with it. Setters change the fields and call Apply, which writes the pivot
 * point to the local position. A move made directly on the Transform is noticed by comparing it
 * with the last written position and is folded into the anchored position, so this must happen
 * before fields or Transform are overwritten. A root canvas refreshes itself instead of being
 * placed in a parent.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiComponent.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiMask.h"
#include "engine/ui/UiModelView.h"

#include <algorithm>

namespace engine {

namespace {

// Rects by their object's instance slot, so walking a hierarchy needs no component search. An entry is cleared
// by the rect's destructor, so it never outlives the rect.
std::vector<UiRect*>& RectsBySlot() {
    static std::vector<UiRect*> table;
    return table;
}

Vector2 XY(const Vector3& v) { return {v.x, v.y}; }

}  // namespace

UiRect::~UiRect() {
    auto& table = RectsBySlot();
    // Another rect may have taken the slot since, so only an entry that still points here is
    // cleared.
    if (m_Slot != 0 && m_Slot < table.size() && table[m_Slot] == this) table[m_Slot] = nullptr;
    // The components can outlive the rect, so their pointers back to it are dropped.
    for (UiComponent* part : m_Parts) {
        part->m_Rect = nullptr;
        part->m_Attached = false;
    }
}

UiRect* UiRect::Of(const Object& object) {
    const uint32_t slot = object.InstanceId();
    auto& table = RectsBySlot();
    if (slot < table.size()) {
        UiRect* rect = table[slot];
        // An entry counts only if it belongs to this very object and is not destroyed; otherwise
        // the component search below finds the rect and registers it for the next call.
        if (rect && &rect->GetObject() == &object && !rect->IsDestroyed()) return rect;
    }
    UiRect* rect = object.GetComponent<UiRect>();
    if (rect) rect->Register();
    return rect;
}

void UiRect::Register() {
    const uint32_t slot = GetObject().InstanceId();
    auto& table = RectsBySlot();
    if (slot >= table.size()) table.resize(slot + 1, nullptr);
    table[slot] = this;
    m_Slot = slot;
}

void UiRect::Awake() {
    Register();
    Apply();
}

// ---- Fields ----------------------------------------------------------------------------------------------

const Vector2& UiRect::AnchoredPosition() const {
    AdoptTransformMove();
    return m_AnchoredPosition;
}

void UiRect::SetAnchorMin(const Vector2& value) {
    m_AnchorMin = value;
    Apply();
}

void UiRect::SetAnchorMax(const Vector2& value) {
    m_AnchorMax = value;
    Apply();
}

void UiRect::SetAnchors(const Vector2& min, const Vector2& max) {
    m_AnchorMin = min;
    m_AnchorMax = max;
    Apply();
}

void UiRect::SetPivot(const Vector2& value) {
    m_Pivot = value;
    Apply();
}

void UiRect::SetSizeDelta(const Vector2& value) {
    m_SizeDelta = value;
    Apply();
}

void UiRect::SetAnchoredPosition(const Vector2& value) {
    // Takes up a pending Transform move first; otherwise Apply would find it and add it on top of
    // the new value.
    AdoptTransformMove();
    m_AnchoredPosition = value;
    Apply();
}

// With a size delta of 100, pivot 0.5 and anchored position 20, the offsets are -30 and 70.
Vector2 UiRect::OffsetMin() const { return AnchoredPosition() - m_SizeDelta * m_Pivot; }
Vector2 UiRect::OffsetMax() const { return AnchoredPosition() + m_SizeDelta * (Vector2(1.0f) - m_Pivot); }

void UiRect::SetOffsetMin(const Vector2& value) {
    // The opposite edge is read before the fields change, since it is derived from them, and stays
    // put: with offsets -30 and 70, setting the minimum to 0 gives size delta 70 and anchored
    // position 35.
    const Vector2 max = OffsetMax();
    m_SizeDelta = max - value;
    m_AnchoredPosition = value + m_SizeDelta * m_Pivot;
    Apply();
}

void UiRect::SetOffsetMax(const Vector2& value) {
    const Vector2 min = OffsetMin();
    m_SizeDelta = value - min;
    m_AnchoredPosition = min + m_SizeDelta * m_Pivot;
    Apply();
}

void UiRect::SetSize(const Vector2& size) {
    const Rect parent = ParentRect();
    // Undoes the stretch that ComputeRect adds: anchors 0 to 1 in a parent 200 wide need a delta
    // of -50 for a width of 150.
    m_SizeDelta = size - (m_AnchorMax - m_AnchorMin) * parent.Size();
    Apply();
}

void UiRect::Place(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& sizeDelta,
                   const Vector2& anchoredPosition) {
    // Only the fields are set here; the Transform follows when the rect is next applied. An
    // earlier move is taken up first so that it does not shift the new position.
    AdoptTransformMove();
    m_AnchorMin = anchorMin;
    m_AnchorMax = anchorMax;
    m_SizeDelta = sizeDelta;
    m_AnchoredPosition = anchoredPosition;
}

// ---- Layout ----------------------------------------------------------------------------------------------

Rect UiRect::ComputeRect(const Rect& parent, Vector2& pivotPoint) const {
    // The pivot point is in the parent's space, while the returned rect is in the element's own,
    // with the pivot at its origin. For a parent from -100 to 100, anchors 0 to 1, pivot 0.5 and
    // size delta -20, the pivot point is 0 and the rect runs from -90 to 90.
    const Vector2 boxMin = parent.Min() + m_AnchorMin * parent.Size();
    const Vector2 boxSize = (m_AnchorMax - m_AnchorMin) * parent.Size();
    const Vector2 size = boxSize + m_SizeDelta;
    pivotPoint = boxMin + boxSize * m_Pivot + m_AnchoredPosition;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Rect UiRect::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    if (!parent) return {};
    const UiRect* rect = Of(parent->GetObject());
    return rect ? rect->GetRect() : Rect{};
}

// Nothing is cached: ParentRect calls back into this for each level above, so the cost grows with
// depth.
Rect UiRect::GetRect() const {
    if (m_Canvas && m_Canvas->IsRoot()) m_Canvas->Refresh();
    AdoptTransformMove();
    Vector2 pivotPoint;
    return ComputeRect(ParentRect(), pivotPoint);
}

void UiRect::AdoptTransformMove() const {
    // Before the first write there is no position to compare with.
    if (!m_HasWritten) return;
    const Vector2 now = XY(GetTransform().LocalPosition());
    if (now == m_Written) return;
    // If 10 was written and the Transform now says 25, the anchored position grows by 15.
    m_AnchoredPosition += now - m_Written;
    m_Written = now;
}

void UiRect::Apply() {
    if (IsDestroyed()) return;
    if (m_Canvas && m_Canvas->IsRoot()) {
        m_Canvas->Refresh();
        return;
    }
    ApplyWithParent(ParentRect());
}

Rect UiRect::ApplyWithParent(const Rect& parent) {
    // Must come before the write below, which would otherwise wipe out a move made on the
    // Transform.
    AdoptTransformMove();
    Vector2 pivotPoint;
    const Rect rect = ComputeRect(parent, pivotPoint);
    Transform& t = GetTransform();
    const Vector3& local = t.LocalPosition();
    // An unchanged position is not written again, and z is kept because the layout owns only x and
    // y.
    if (local.x != pivotPoint.x || local.y != pivotPoint.y) t.SetLocalPosition({pivotPoint, local.z});
    m_Written = pivotPoint;
    m_HasWritten = true;
    return rect;
}

// ---- Screen space ----------------------------------------------------------------------------------------

void UiRect::ScreenCorners(Vector2 (&corners)[4]) const {
    const Rect r = GetRect();
    const Matrix4& m = GetTransform().LocalToWorld();
    // The same corner order as UiDrawList::AddQuad takes.
    const Vector2 local[4] = {{r.X, r.Y}, {r.X, r.Y + r.Height}, {r.X + r.Width, r.Y + r.Height}, {r.X + r.Width, r.Y}};
    for (int i = 0; i < 4; ++i) corners[i] = XY(Vector3(m * Vector4(local[i], 0.0f, 1.0f)));
}

bool UiRect::ScreenToLocalPoint(const Vector2& screen, Vector2& local) const {
    // The element's plane is z = 0 in its own space; seen along the screen's z axis, the map from that plane
    // to the screen is the upper-left 2x2 of its matrix plus the translation.
    const Matrix4& m = GetTransform().LocalToWorld();
    // The matrix is indexed column first, so b is what local y adds to screen x.
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // An element scaled flat or seen edge-on has no inverse; local is then left untouched.
    if (std::abs(det) < 1e-12f) return false;
    const Vector2 p = screen - Vector2(m[3][0], m[3][1]);
    // At scale 2 and translation 100, screen x 140 gives p.x = 40 and local x = 2 * 40 / 4 = 20.
    local = {(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
    return true;
}

bool UiRect::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    // The rect test runs only once local has been filled in.
    return ScreenToLocalPoint(screen, local) && GetRect().Contains(local);
}

// ---- Parts -----------------------------------------------------------------------------------------------

void UiRect::Attach(UiComponent& part) {
    // Attaching twice has no effect, so one Detach is enough.
    if (std::find(m_Parts.begin(), m_Parts.end(), &part) != m_Parts.end()) return;
    m_Parts.push_back(&part);
    RefreshParts();
}

void UiRect::Detach(UiComponent& part) {
    std::erase(m_Parts, &part);
    RefreshParts();
}

void UiRect::RefreshParts() {
    m_Canvas = nullptr;
    m_Graphic = nullptr;
    m_Group = nullptr;
    m_Mask = nullptr;
    m_ModelView = nullptr;
    for (UiComponent* part : m_Parts) {
        // The first attached component of each kind wins. Rebuilding from the list after every
        // change lets the next one take over when it is detached, and leaves no pointer to a part
        // that has gone.
        if (!m_Canvas) m_Canvas = dynamic_cast<Canvas*>(part);
        if (!m_Graphic) m_Graphic = dynamic_cast<Graphic*>(part);
        if (!m_Group) m_Group = dynamic_cast<UiGroup*>(part);
        if (!m_Mask) m_Mask = dynamic_cast<UiMask*>(part);
        if (!m_ModelView) m_ModelView = dynamic_cast<UiModelView*>(part);
    }
}

}  // namespace engine
