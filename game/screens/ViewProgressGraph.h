#pragma once
// The defeat screen's chart of the last scores. Each showing records the run's score in the stored "ScoreHistory"
// (at most 20 entries, oldest dropped), draws every entry but the newest at once, and three seconds later adds
// the newest as a green point that grows out of the one before it. Below three entries the chart shows only its
// axes. Without a chart among its children the score is still recorded.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "game/screens/Anchors.h"
#include "game/screens/GraphScript.h"
#include "game/screens/ViewComponent.h"

#include <vector>

class ViewProgressGraph : public ViewComponent {
public:
    static constexpr int c_HistoryLength = 20;
    static constexpr float c_NewPointDelay = 3.0f;
    static constexpr float c_NewPointSmoothTime = 0.5f;

    void Show();
    void Hide() {}
    // Adds the point to the chart after `Delay` scaled seconds; nothing without a chart.
    void AddPointToGraph(const engine::Vector2& Point, const engine::Color& PointColor, const engine::Color& LineColor,
                         float SmoothTime, float Delay);

    GraphScript* Graph() const { return m_GraphScript.Get(); }
    const std::vector<int>& ScoreHistory() const { return m_ScoreHistory; }
    const engine::Vector2& ChildSize() const { return m_ChildSize; }

protected:
    void Awake() override;

private:
    engine::Handle<engine::UiGroup> m_CanvasGroup;
    engine::Handle<engine::UiRect> m_RectTransform;
    Ostrel::Helper::Anchors m_ProgressAnchors;
    engine::Handle<GraphScript> m_GraphScript;
    std::vector<int> m_ScoreHistory;
    engine::Vector2 m_ChildSize{0.0f};
    engine::Handle<engine::UiRect> m_ChildTransform;
};
