/*
 * Switches groups of buttons by activating their objects, with m_Current as the only record of
 * which group is shown. Show hides the previous group and reveals the new one; Hide returns to no
 * group, so the same name can be shown again.
 */
#include "game/foundation/Utility/ButtonHub.h"

#include "engine/core/Object.h"

namespace OstrelPackages::Tool {

void ButtonHub::State::Show() const {
    for (const auto& handle : buttonHandlers)
        if (engine::UiButton* button = handle.Get()) button->GetObject().SetActive(true);
}

void ButtonHub::State::Hide() const {
    for (const auto& handle : buttonHandlers)
        if (engine::UiButton* button = handle.Get()) button->GetObject().SetActive(false);
}

void ButtonHub::Show(std::string_view stateName) {
    // Tested for being set first, since calling an empty std::function throws.
    if (UseGradualUnlocks && UseGradualUnlocks()) {
        GetObject().SetActive(false);
        return;
    }
    if (states.empty()) return;
    for (size_t i = 0; i < states.size(); ++i) {
        // The first match wins among duplicate names; an unknown name leaves the shown group
        // alone.
        if (states[i].name != stateName) continue;
        const int found = static_cast<int>(i);
        if (found == m_Current) return;
        // Hiding first keeps a button listed in both groups active.
        if (const State* current = CurrentState()) current->Hide();
        m_Current = found;
        states[i].Show();
        return;
    }
}

void ButtonHub::Hide() {
    if (states.empty()) return;
    if (const State* current = CurrentState()) current->Hide();
    m_Current = -1;
}

// The upper bound matters because states is public and can shrink after m_Current was set.
const ButtonHub::State* ButtonHub::CurrentState() const {
    return m_Current >= 0 && m_Current < static_cast<int>(states.size()) ? &states[static_cast<size_t>(m_Current)]
                                                                         : nullptr;
}

std::vector<engine::Handle<engine::UiButton>> ButtonHub::GetCurrentStateButtons() const {
    const State* current = CurrentState();
    return current ? current->buttonHandlers : std::vector<engine::Handle<engine::UiButton>>{};
}

}  // namespace OstrelPackages::Tool
