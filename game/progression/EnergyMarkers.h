#pragma once
// Small components that follow the energy system's remote switches.

#include "engine/core/Component.h"

// An element that shows an energy price: gone when the system is off, or in the lives flavour when
// SwitchOffForLives is set.
class EnergyCost : public engine::Component {
public:
    bool SwitchOffForLives = false;

    template <class V>
    void Visit(V& v) {
        v.Field("SwitchOffForLives", SwitchOffForLives);
    }

protected:
    void Start() override;
};

// An image that shows the lives icon in the lives flavour and the energy icon otherwise (GameScript's
// LivesIcon and EnergyIcon); it follows `Lives` alone, whether or not the system is on.
class EnergyIconSwitcher : public engine::Component {
protected:
    void Awake() override;
};
