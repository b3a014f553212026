#include "game/legacy_menu/ProgressionGraphManagerScript.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/storage/Settings.h"

#include <fmt/format.h>

#include <vector>

std::string ProgressionGraphManagerScript::SlotKey(int index) { return fmt::format("Graph{}", index); }

void ProgressionGraphManagerScript::Awake() {
    s_Instance = this;
    m_Graph = GetComponent<GraphScript>();
    if (!m_Graph) engine::Log::Error("'{}' has no GraphScript: its scores are saved but not shown", GetObject().Name());
}

void ProgressionGraphManagerScript::LoadGraph() {
    GraphScript* graph = m_Graph.Get();
    if (!graph) return;
    const engine::SettingsStore& store = engine::Settings::Instance();
    graph->Curve.clear();
    for (int i = 1; i < NbrDeScore; ++i) {
        const int value = store.GetInt(SlotKey(i), 0);
        if (value != 0) graph->Curve.emplace_back(static_cast<float>(i), static_cast<float>(value));
    }
    graph->Refresh();
}

void ProgressionGraphManagerScript::AddScore(int Score, float RetardAffichage) {
    if (NbrDeScore <= 0) return;
    engine::SettingsStore& store = engine::Settings::Instance();
    for (int i = 0; i + 1 < NbrDeScore; ++i) store.SetInt(SlotKey(i), store.GetInt(SlotKey(i + 1), 0));
    store.SetInt(SlotKey(NbrDeScore - 1), Score);

    GraphScript* graph = m_Graph.Get();
    if (!graph || graph->Curve.empty()) return;
    // A score still on its way takes its place, and one that has arrived (past the last slot) makes the curve
    // move one slot left, as the saved series did: each score then comes in as the first one did, instead of
    // landing on its predecessor.
    if (m_SmoothRefresh) graph->Curve.back() = m_Target;
    if (graph->Curve.back().x > static_cast<float>(NbrDeScore) - 0.5f) {
        for (engine::Vector2& point : graph->Curve) point.x -= 1.0f;
        std::erase_if(graph->Curve, [](const engine::Vector2& point) { return point.x < 0.5f; });
    }
    const int previous = NbrDeScore >= 2 ? store.GetInt(SlotKey(NbrDeScore - 2), 0) : 0;
    graph->Curve.emplace_back(static_cast<float>(NbrDeScore - 1), static_cast<float>(previous));
    m_Target = {static_cast<float>(NbrDeScore), static_cast<float>(Score)};
    m_Retard = RetardAffichage;
    m_Temps = 0.0f;
    m_Velocity1 = engine::Vector2(0.0f);
    graph->Refresh();
    m_SmoothRefresh = true;
}

void ProgressionGraphManagerScript::Update() {
    if (!m_SmoothRefresh) return;
    GraphScript* graph = m_Graph.Get();
    if (!graph || graph->Curve.empty()) {
        m_SmoothRefresh = false;
        return;
    }
    m_Temps += engine::Time::DeltaTime();
    if (m_Temps < m_Retard) return;
    const bool last = m_Temps > m_Retard + c_EaseDuration;
    engine::Vector2& point = graph->Curve.back();
    point = engine::Math::SmoothDamp(point, m_Target, m_Velocity1, SmoothTime, engine::Time::DeltaTime());
    // The last step lands it exactly, so the next score's shift starts from the saved series.
    if (last) {
        point = m_Target;
        m_SmoothRefresh = false;
    }
    graph->Refresh();
}
