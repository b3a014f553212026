#pragma once
// Horizontal pages, one viewport wide, switched by swiping. The pager's first child is the content: the pager
// stretches it over itself and slides it; the content's active children are the pages, laid side by side in
// sibling order, each as wide as the pager and as tall as it.
//
// A drag that ends more than SwipeThreshold of a page away from where it began, or faster than SwipeSpeed,
// turns one page in its direction (further drags land on the nearest page); otherwise the pager springs back.
// The content then eases onto the page over about SnapTime seconds of real time. OnPageChanged is raised with
// the new page's index whenever it changes, by swipe or by SetPage.
//
// Drags are taken on the pager's hit area: give it (or its pages) a raycast-target graphic. A button inside a
// page still clicks when tapped; once a press turns into a swipe it does not.

#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class UiPager final : public UiComponent, public IDragHandler {
public:
    Event<int> OnPageChanged;

    int CurrentPage() const { return m_Page; }
    int PageCount() const;
    // Clamped to the pages there are. Without animation the content jumps there at once.
    void SetPage(int page, bool animate = true);
    // How far the content has slid, in units (page i sits at i times the page width).
    float Scroll() const { return m_Scroll; }
    float PageWidth() const;

    float SwipeThreshold() const { return m_SwipeThreshold; }
    void SetSwipeThreshold(float fraction) { m_SwipeThreshold = fraction; }
    float SwipeSpeed() const { return m_SwipeSpeed; }
    void SetSwipeSpeed(float unitsPerSecond) { m_SwipeSpeed = unitsPerSecond; }
    float SnapTime() const { return m_SnapTime; }
    void SetSnapTime(float seconds) { m_SnapTime = seconds; }

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    template <class V>
    void Visit(V& v) {
        v.Field("SwipeThreshold", m_SwipeThreshold);
        v.Field("SwipeSpeed", m_SwipeSpeed);
        v.Field("SnapTime", m_SnapTime);
    }

protected:
    void Update() override;
    void ArrangeChildren(UiRect& rect) override;

private:
    UiRect* Content() const;
    float LocalX(const Vector2& screen) const;
    float MaxScroll() const;

    int m_Page = 0;
    float m_Scroll = 0.0f;
    float m_SnapVelocity = 0.0f;
    bool m_Dragging = false;
    bool m_ChangePending = false;
    float m_DragStartScroll = 0.0f;
    float m_DragStartX = 0.0f;
    float m_DragVelocity = 0.0f;  // units per second, of the pointer

    float m_SwipeThreshold = 0.2f;
    float m_SwipeSpeed = 1000.0f;
    float m_SnapTime = 0.08f;
};

}  // namespace engine
