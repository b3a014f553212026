#pragma once
// The main menu's energy counters: lives (the lives flavour of energy) and chisels (energy with a refill timer
// and a bar). They read the energy record of the start-up loader and work every frame only while interactable,
// so a counter hidden with HideGroup stops updating.

#include "engine/core/Handle.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/Flow/GameState.h"
#include "game/screens/ViewComponent.h"

#include <chrono>
#include <string_view>

namespace engine {
class Object;
}
class EnergyConfig;

namespace EnergyText {
// "FULL" at or above the cap; otherwise the minutes and seconds of `untilRefill` as "{0:00}:{1:00}" (the hours
// are not shown), never below 00:00. Written into `buffer`, which must hold 8 characters.
std::string_view Timer(int energy, int maxEnergy, std::chrono::seconds untilRefill, char (&buffer)[8]);
// The bar's fill: energy over the cap, 0..1; an empty bar for a cap of 0 or less.
float Fill(int energy, int maxEnergy);
}  // namespace EnergyText

class EnergyCounterBase : public ViewComponent {
public:
    void GameStateChanged(GameState obj);

protected:
    void Start() override;
    void OnDestroy() override;

    // (b) "3/5".
    void ShowCounter(const EnergyConfig& energy);
    // (d) The refill flash replays when the energy changed since the last frame.
    void CheckRefill(const EnergyConfig& energy);

    engine::Handle<engine::UiText> _EnergyCounter;
    engine::Handle<engine::Object> _EnergyRefillAnimtion;
    int lastFrameCheck = -1;
};

class LivesCounter : public EnergyCounterBase {
public:
    template <class V>
    void Visit(V& v) {
        v.Field("EnergyCounter", _EnergyCounter);
        v.Field("EnergyRefillAnimtion", _EnergyRefillAnimtion);
    }

protected:
    void Update() override;
};

class ChiselsCounter : public EnergyCounterBase {
public:
    template <class V>
    void Visit(V& v) {
        v.Field("TimerText", _timerText);
        v.Field("EnergyCounter", _EnergyCounter);
        v.Field("EnergyBar", _EnergyBar);
        v.Field("EnergyRefillAnimtion", _EnergyRefillAnimtion);
    }

protected:
    void Update() override;

private:
    engine::Handle<engine::UiText> _timerText;
    engine::Handle<engine::UiImage> _EnergyBar;
};
