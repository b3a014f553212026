/*
 * Records a run's score and redraws the stored scores as a curve. Show keeps a fixed order: store
 * the score, read the list back, empty the chart, draw every point but the last, then leave the
 * last to an AddGraphPointWithDelay component. Awake finds the chart and works out the size that
 * each showing gives it.
 */
#include "game/screens/ViewProgressGraph.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Score/ScoreManager.h"
#include "game/screens/GraphScript.h"

void ViewProgressGraph::Awake() {
    ViewComponent::Awake();
    m_CanvasGroup = OpacityGroup();
    m_RectTransform = Rect();
    if (const engine::UiRect* rect = m_RectTransform.Get())
        m_ProgressAnchors = Ostrel::Helper::Anchors(rect->AnchorMin(), rect->AnchorMax(), false);
    m_GraphScript = GetComponentInChildren<GraphScript>(true);
    if (GraphScript* graph = m_GraphScript.Get()) m_ChildTransform = engine::UiRect::Of(graph->GetObject());
    m_ChildSize = MyLib::GetSizeDeltaFromAnchors(m_ProgressAnchors);
}

void ViewProgressGraph::Show() {
    const int score = ScoreManager::Current();
    // Must come before GetStoredList below, so that the list read back already holds this score.
    MyLib::AddInScoreHistory(score, c_HistoryLength);
    GraphScript* graph = m_GraphScript.Get();
    if (!graph) return;

    if (engine::UiRect* chart = m_ChildTransform.Get()) chart->SetSizeDelta(m_ChildSize);
    m_ScoreHistory = MyLib::GetStoredList("ScoreHistory");
    // A point still waiting from an earlier showing would land on this one's chart a second time.
    while (auto* pending = graph->GetComponent<AddGraphPointWithDelay>()) graph->GetWorld().Destroy(pending);
    graph->ClearGraph();
    graph->Init();

    graph->Curve.clear();
    const int n = static_cast<int>(m_ScoreHistory.size());
    if (n < 3) return;
    // With n = 5 the curve takes x = 0 to 3 here, and the delayed point follows at x = 4.
    for (int i = 0; i < n - 1; ++i)
        graph->Curve.emplace_back(static_cast<float>(i), static_cast<float>(m_ScoreHistory[static_cast<size_t>(i)]));
    graph->Refresh();
    const engine::Color green(0.0f, 1.0f, 0.0f, 1.0f);
    AddPointToGraph({static_cast<float>(n - 1), static_cast<float>(score)}, green, green, c_NewPointSmoothTime,
                    c_NewPointDelay);
}

void ViewProgressGraph::AddPointToGraph(const engine::Vector2& Point, const engine::Color& PointColor,
                                        const engine::Color& LineColor, float SmoothTime, float Delay) {
    GraphScript* graph = m_GraphScript.Get();
    if (!graph) return;
    // The component goes on the chart's own object, because that is where the next Show looks for
    // points still waiting and destroys them.
    graph->GetObject().AddComponent<AddGraphPointWithDelay>().SetPoint(Point, PointColor, LineColor, SmoothTime,
                                                                       Delay);
}
