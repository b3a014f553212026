#pragma once
// Shows a saved series of scores on the GraphScript of its object. The series lives in the settings store as
// "Graph0" .. "Graph<NbrDeScore - 1>", oldest first, 0 meaning empty; slot 0 is kept but not shown. AddScore
// shifts the series by one and, once `Retard` seconds have passed, eases the new score's point in from the
// previous newest one for 2 s, landing exactly on its place. Every score comes in the same way: it waits its own
// delay and eases from rest, a score still on its way is first put in its place, and the points already shown
// move one slot left (slot 0 leaves the chart) before the next comes in.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/screens/GraphScript.h"

#include <string>

class ProgressionGraphManagerScript final : public engine::Component {
public:
    static constexpr float c_EaseDuration = 2.0f;

    // The one made last; none once it is destroyed.
    static ProgressionGraphManagerScript* Instance() { return s_Instance.Get(); }
    static std::string SlotKey(int index);

    int NbrDeScore = 10;
    float SmoothTime = 0.3f;

    // The chart's curve becomes the non-empty slots 1 .. NbrDeScore - 1 as (slot, score), drawn at once.
    void LoadGraph();
    void AddScore(int Score, float RetardAffichage);

    GraphScript* Graph() const { return m_Graph.Get(); }
    bool SmoothRefresh() const { return m_SmoothRefresh; }
    const engine::Vector2& Target() const { return m_Target; }
    float Retard() const { return m_Retard; }
    float Temps() const { return m_Temps; }

    template <class V>
    void Visit(V& v) {
        v.Field("NbrDeScore", NbrDeScore);
        v.Field("SmoothTime", SmoothTime);
    }

protected:
    void Awake() override;
    void Start() override { LoadGraph(); }
    void Update() override;

private:
    static inline engine::Handle<ProgressionGraphManagerScript> s_Instance;

    engine::Handle<GraphScript> m_Graph;
    bool m_SmoothRefresh = false;
    engine::Vector2 m_Target{0.0f};
    engine::Vector2 m_Velocity1{0.0f};
    float m_Retard = 0.0f;
    float m_Temps = 0.0f;
};
