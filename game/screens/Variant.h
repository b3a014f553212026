#pragma once
// Tags a screen template with the A/B cohorts it serves; a template without one serves every other player.

#include "engine/core/Component.h"

#include <string>
#include <vector>

class Variant : public engine::Component {
public:
    // What the designers' cohort picker holds before a cohort is chosen.
    static constexpr const char* c_ReferenceMissing = "<!> Reference missing <!>";

    std::vector<std::string> CurrentCohorts;

    const std::string& CurrentCohort() const { return m_Cohort; }
    // Picks a cohort; ApplyChange adds it to CurrentCohorts.
    void SetCurrentCohort(std::string cohort) { m_NotAppliedCohort = std::move(cohort); }

    // Designer actions.
    void ApplyChange();
    void ClearList() { CurrentCohorts.clear(); }

    template <class V>
    void Visit(V& v) {
        v.Field("CurrentCohorts", CurrentCohorts);
        v.Field("NotAppliedCohort", m_NotAppliedCohort);
        v.Field("Cohort", m_Cohort);
        v.Field("ChoiceIndex", m_ChoiceIndex);
    }

private:
    std::string m_NotAppliedCohort = c_ReferenceMissing;
    std::string m_Cohort;
    int m_ChoiceIndex = 0;
};
