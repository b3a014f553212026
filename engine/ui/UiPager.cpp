#include "engine/ui/UiPager.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Past the first or last page the content follows the finger at this fraction.
constexpr float c_Overscroll = 0.35f;

}  // namespace

UiRect* UiPager::Content() const {
    const Transform* child = GetTransform().Child(0);
    return child ? UiRect::Of(child->GetObject()) : nullptr;
}

int UiPager::PageCount() const {
    const UiRect* content = Content();
    if (!content) return 0;
    int count = 0;
    for (const Transform* page : content->GetTransform().Children())
        if (page->GetObject().ActiveSelf() && UiRect::Of(page->GetObject())) ++count;
    return count;
}

float UiPager::PageWidth() const {
    const UiRect* rect = UiRect::Of(GetObject());
    return rect ? std::max(rect->GetRect().Width, 0.0f) : 0.0f;
}

float UiPager::MaxScroll() const { return static_cast<float>(std::max(PageCount() - 1, 0)) * PageWidth(); }

void UiPager::SetPage(int page, bool animate) {
    page = std::clamp(page, 0, std::max(PageCount() - 1, 0));
    if (!animate) {
        m_Scroll = static_cast<float>(page) * PageWidth();
        m_SnapVelocity = 0.0f;
    }
    if (page == m_Page) return;
    m_Page = page;
    OnPageChanged.Raise(page);
}

float UiPager::LocalX(const Vector2& screen) const {
    const UiRect* rect = UiRect::Of(GetObject());
    Vector2 local(0.0f);
    if (rect) rect->ScreenToLocalPoint(screen, local);
    return local.x;
}

void UiPager::OnBeginDrag(const PointerEvent& event) {
    m_Dragging = true;
    m_DragStartScroll = m_Scroll;
    m_DragStartX = LocalX(event.PressPosition);
    m_DragVelocity = 0.0f;
    m_SnapVelocity = 0.0f;
    OnDrag(event);
}

void UiPager::OnDrag(const PointerEvent& event) {
    if (!m_Dragging) return;
    const float x = LocalX(event.Position);
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0.0f) {
        // This frame's movement, smoothed with the frames before so one jittery frame does not decide; a
        // finger held still slows it down.
        const float instant = (x - LocalX(event.Position - event.Delta)) / dt;
        m_DragVelocity = m_DragVelocity * 0.4f + instant * 0.6f;
    }
    float scroll = m_DragStartScroll - (x - m_DragStartX);
    const float max = MaxScroll();
    if (scroll < 0.0f) scroll *= c_Overscroll;
    if (scroll > max) scroll = max + (scroll - max) * c_Overscroll;
    m_Scroll = scroll;
}

void UiPager::OnEndDrag(const PointerEvent& event) {
    if (!m_Dragging) return;
    // The release usually comes a frame after the last move; that pause is not the finger slowing down.
    if (event.Delta != Vector2(0.0f)) OnDrag(event);
    m_Dragging = false;
    const float width = PageWidth();
    if (width <= 0.0f) return;
    const float moved = m_Scroll - static_cast<float>(m_Page) * width;
    int target = static_cast<int>(std::lround(m_Scroll / width));
    if (target == m_Page) {
        if (moved > m_SwipeThreshold * width || m_DragVelocity < -m_SwipeSpeed) {
            target = m_Page + 1;
        } else if (moved < -m_SwipeThreshold * width || m_DragVelocity > m_SwipeSpeed) {
            target = m_Page - 1;
        }
    }
    SetPage(target, true);
}

void UiPager::Update() {
    if (m_ChangePending) {
        m_ChangePending = false;
        OnPageChanged.Raise(m_Page);
    }
    if (m_Dragging) return;
    const float target = static_cast<float>(m_Page) * PageWidth();
    if (m_Scroll == target) return;
    m_Scroll = Math::SmoothDamp(m_Scroll, target, m_SnapVelocity, m_SnapTime, Time::UnscaledDeltaTime());
    if (std::abs(m_Scroll - target) < 0.01f) {
        m_Scroll = target;
        m_SnapVelocity = 0.0f;
    }
}

void UiPager::ArrangeChildren(UiRect& rect) {
    UiRect* content = Content();
    if (!content) return;
    const float width = std::max(rect.GetRect().Width, 0.0f);
    content->Place(Vector2(0.0f), Vector2(1.0f), Vector2(0.0f), Vector2(-m_Scroll, 0.0f));
    int index = 0;
    for (const Transform* child : content->GetTransform().Children()) {
        const Object& object = child->GetObject();
        if (!object.ActiveSelf()) continue;
        UiRect* page = UiRect::Of(object);
        if (!page) continue;
        const Vector2 pivot = page->Pivot();
        page->Place(Vector2(0.0f), Vector2(0.0f, 1.0f), Vector2(width, 0.0f),
                    Vector2((static_cast<float>(index) + pivot.x) * width, 0.0f));
        ++index;
    }
    if (m_Page >= index && index > 0) {
        // Pages went away under the current one. The layout pass is no place for listeners to run (they may
        // change the hierarchy being walked), so the change is announced from Update.
        m_Page = index - 1;
        m_Scroll = static_cast<float>(m_Page) * width;
        m_SnapVelocity = 0.0f;
        m_ChangePending = true;
    }
}

}  // namespace engine
