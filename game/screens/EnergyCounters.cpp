/*
 * Keeps the menu's energy labels, timer, bar and refill flash in step with the one energy record
 * of ABTestLoader. Both counters share the label, the flash and the last seen balance through
 * their base class. Their Update also drives the record's own catch-up, and its place among the
 * display steps decides in which frame a change is seen.
 */
#include "game/screens/EnergyCounters.h"

#include "engine/content/Phrases.h"
#include "engine/core/Object.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/progression/EnergyConfig.h"
#include "game/sdk_bridge/ABTestLoader.h"

#include <algorithm>
#include <fmt/format.h>

namespace EnergyText {

std::string_view Timer(int energy, int maxEnergy, std::chrono::seconds untilRefill, char (&buffer)[8]) {
    // Energy can run above the cap (rewards), and a refill that is due reads as a negative time until the
    // catch-up books it: neither shows a negative clock.
    if (energy >= maxEnergy) return engine::Phrases::Get("FULL");
    // 125 seconds give "02:05", 3725 seconds also give "02:05" as the hour is dropped, and -3
    // gives "00:00".
    const long long total = std::max<long long>(0, untilRefill.count());
    // Both parts stay below 60, so five characters are written. No terminator follows; the
    // returned view carries the length and is valid only as long as `buffer`.
    const auto end = fmt::format_to_n(buffer, sizeof buffer, "{:02}:{:02}", (total / 60) % 60, total % 60);
    return {buffer, end.out};
}

float Fill(int energy, int maxEnergy) {
    // Keeps the division away from zero. Above the cap, 7 of 5 is clamped to a full bar.
    if (maxEnergy <= 0) return 0.0f;
    return std::clamp(static_cast<float>(energy) / static_cast<float>(maxEnergy), 0.0f, 1.0f);
}

}  // namespace EnergyText

void EnergyCounterBase::Start() {
    GameStateManager::OnGameStateChanged.Add<&EnergyCounterBase::GameStateChanged>(this);
    ShowCounter(ABTestLoader::Energy());
}

void EnergyCounterBase::OnDestroy() {
    GameStateManager::OnGameStateChanged.Remove<&EnergyCounterBase::GameStateChanged>(this);
}

void EnergyCounterBase::GameStateChanged(GameState obj) {
    // Refreshes the label even while the counter is not interactable, when Update does nothing.
    if (obj == GameState::IDLE) ShowCounter(ABTestLoader::Energy());
}

void EnergyCounterBase::ShowCounter(const EnergyConfig& energy) {
    engine::UiText* label = _EnergyCounter.Get();
    if (!label) return;
    char text[32];
    const auto end = fmt::format_to_n(text, sizeof text, "{}/{}", energy.CurrentEnergy(), energy.MaxEnergy);
    label->SetText(std::string_view(text, end.out));
}

void EnergyCounterBase::CheckRefill(const EnergyConfig& energy) {
    const int now = energy.CurrentEnergy();
    // -1 means no balance seen yet: the first one is only remembered, so the flash does not play
    // for it.
    if (lastFrameCheck < 0) {
        lastFrameCheck = now;
        return;
    }
    if (now == lastFrameCheck) return;
    lastFrameCheck = now;
    if (engine::Object* flash = _EnergyRefillAnimtion.Get()) {
        // Switched off first, so that a flash still active from the last change starts afresh.
        flash->SetActive(false);
        flash->SetActive(true);
    }
}

void LivesCounter::Update() {
    if (!IsInteractable()) return;
    EnergyConfig& energy = ABTestLoader::Energy();
    ShowCounter(energy);
    // A point booked here flashes in this frame but reaches the label in the next.
    energy.CalculateCurrentBalance();
    CheckRefill(energy);
}

void ChiselsCounter::Update() {
    if (!IsInteractable()) return;
    EnergyConfig& energy = ABTestLoader::Energy();
    if (engine::UiText* timer = _timerText.Get()) {
        char buffer[8];
        timer->SetText(EnergyText::Timer(energy.CurrentEnergy(), energy.MaxEnergy, energy.TimeTillNextRefill(), buffer));
    }
    // The flash comes on the frame after the balance changed, as the designers tuned it.
    CheckRefill(energy);
    ShowCounter(energy);
    energy.CalculateCurrentBalance();
    // Read after the catch-up, so the bar can be one frame ahead of the label.
    if (engine::UiImage* bar = _EnergyBar.Get()) bar->SetFillAmount(EnergyText::Fill(energy.CurrentEnergy(), energy.MaxEnergy));
}
