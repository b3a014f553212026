#pragma once
// The remote record of the gradual unlocks: whether the ladder is on and the price of each step. The ladder's
// logic comes with the victory screen's unlock panel.

#include <vector>

class CurrencyConfig {
public:
    bool UseGradualUnlocks = false;
    std::vector<double> Prices{500.0, 1000.0};

    // Applies every gradual unlock the current balance already passes. The ladder comes with the skins; until
    // then there is none to apply.
    void InitializeUnlocks() const {}

    template <class V>
    void Visit(V& v) {
        v.Field("UseGradualUnlocks", UseGradualUnlocks);
        v.Field("Prices", Prices);
    }
};
