#pragma once
// The gradual unlocks: under the remote switch UseGradualUnlocks the coin balance hands out skins and
// background zones as it passes the prices of a ladder. Even steps grant the next skin of the skin tag, odd
// steps move the background to the next zone; coins are never spent. The step reached is saved as the int
// "Unlock_Index" of the typed preferences.
//
// The ladder continues past the remote Prices with the difference of their last two entries. A remote list
// that cannot make a rising ladder (fewer than two entries, not strictly rising, not finite) is replaced by
// the defaults with an error.

#include "engine/core/Log.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}
namespace OstrelPackages::Meta::Collectibles {
class ICollectible;
}
namespace OstrelPackages::Meta::Shop {
class Shop;
}
class SkinHelper;

// One milestone, as the unlock panel shows it.
struct UnlockData {
    OstrelPackages::Meta::Collectibles::ICollectible* collectibleConfig = nullptr;
    bool IsSkin = true;
    std::shared_ptr<engine::Sprite> Icon;
    double Price = 100.0;
};

class CurrencyConfig {
public:
    static constexpr const char* c_UnlockIndexKey = "Unlock_Index";
    static inline const std::vector<double> c_DefaultPrices{500.0, 1000.0};
    // The shop's skin tag, tried by these label ids in turn.
    static constexpr int c_SkinLabels[] = {286, 1295, 1989};

    bool UseGradualUnlocks = false;
    std::vector<double> Prices = c_DefaultPrices;

    // Puts the defaults in place of a remote list that cannot make a rising ladder. Inline: the start-up loader
    // runs it, below the progression.
    void Validate() {
        bool usable = Prices.size() >= 2;
        for (size_t i = 0; usable && i < Prices.size(); ++i)
            usable = std::isfinite(Prices[i]) && (i == 0 || Prices[i] > Prices[i - 1]);
        if (usable) return;
        engine::Log::Error("CurrencyConfig.Prices ({} entries) do not make a rising ladder of two prices or more: "
                           "using 500, 1000",
                           Prices.size());
        Prices = c_DefaultPrices;
    }

    // The saved step (a negative or unreadable one reads 0); the ladder is extended to hold it and the next.
    int UnlockIndex();
    void SetUnlockIndex(int value);

    double CurrentunlockPrice();
    double LastUnlockPrice();
    UnlockData CurrentUnlock();
    UnlockData NextUnlock();

    // Applies at most one step when the balance (GameScript's credits) is strictly above its price.
    void CheckForUnlock();
    void CheckForUnlock(double credits);
    // Applies every step the balance already passes.
    void InitializeUnlocks();
    void InitializeUnlocks(double credits);

    // The skin helper used for the skin steps; GameScript's when none is set.
    void SetSkinHelper(SkinHelper* helper) { m_skinHelper = helper; }

    template <class V>
    void Visit(V& v) {
        v.Field("UseGradualUnlocks", UseGradualUnlocks);
        v.Field("Prices", Prices);
    }

private:
    void ExtendLadder(int index);
    double PriceAt(int step) const;
    // The first skin of the skin tag not owned in full (the second with `next`); none without a shop.
    OstrelPackages::Meta::Collectibles::ICollectible* FindSkin(bool next);
    OstrelPackages::Meta::Shop::Shop* GetShop();
    SkinHelper* GetSkinHelper() const;

    OstrelPackages::Meta::Shop::Shop* m_Shop = nullptr;
    SkinHelper* m_skinHelper = nullptr;
};
