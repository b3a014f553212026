/*
 * Adds the cohort picked for a screen template to its list, once, and makes it current; refuses
 * while nothing has been picked yet.
 */
#include "game/screens/Variant.h"

#include "engine/core/Log.h"

#include <algorithm>

void Variant::ApplyChange() {
    if (m_NotAppliedCohort == c_ReferenceMissing) {
        engine::Log::Error("No cohort selected. Please select a cohort from the drop down menu before applying.");
        return;
    }
    if (std::find(CurrentCohorts.begin(), CurrentCohorts.end(), m_NotAppliedCohort) == CurrentCohorts.end())
        CurrentCohorts.push_back(m_NotAppliedCohort);
    m_Cohort = m_NotAppliedCohort;
}
