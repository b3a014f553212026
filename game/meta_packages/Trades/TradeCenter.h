#pragma once
// Prices and performs exchanges between collectibles from the trade records: what an item costs in a
// currency, whether the player can afford it, and the purchase itself.

#include "game/foundation/Structure/FabricPatch.h"
#include "game/foundation/Structure/Service.h"
#include "game/meta_packages/Collectibles/CollectibleViewModel.h"
#include "game/meta_packages/Trades/TradeInfo.h"

#include <functional>
#include <vector>

namespace OstrelPackages::Meta::Trades {

class TradeCenter final : public Tech::Structure::Service<Collectibles::CollectibleViewModel> {
public:
    // A caller's rounding or discount rule, applied to a found price.
    using PriceRule = std::function<double(double)>;

    const std::vector<TradeInfo*>& Info() const { return info; }
    TradeInfo* GetTradeInfo(int id) const;
    // The price in units of `from` of `amount` units of `to`; NaN when no trade leads there. A price through
    // several trades multiplies their rates; no collectible is visited twice.
    double ConversionFor(int from, int to, double amount, const PriceRule& func = {}) const;
    bool CanAfford(int from, int to, double amount, const PriceRule& func = {}) const;
    // Pays and collects when the price is a number, affordable, and `to` can take the whole amount (nothing
    // is paid for an amount the bounds would cut). True when it did.
    bool Convert(int from, int to, double amount, const PriceRule& func = {});

protected:
    void OnInitializationComplete() override;
    void DisposeManaged() override;
    void DisposeUnmanaged() override {}

private:
    double DepthInFirst(const TradeInfo& record, double amount, int target, std::vector<int>& visited) const;

    std::vector<TradeInfo*> info;
};

class TradePatch final : public Tech::Structure::FabricPatch {
protected:
    void FillCollections() override;
};

// The TradeInfo record class and "TradePatch". Once per process, before the data layer boots.
void RegisterTrades();

}  // namespace OstrelPackages::Meta::Trades
