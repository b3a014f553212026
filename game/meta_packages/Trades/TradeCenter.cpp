/*
 * Prices an amount of one collectible in units of another and carries out the exchange. The trade
 * records form a graph from a payer to what it can buy, each link with a rate; ConversionFor
 * searches it depth first, applies the optional price rule and returns NaN when there is no price.
 * CanAfford and Convert both build on that price, and Convert moves amounts only after all its
 * checks have passed.
 */
#include "game/meta_packages/Trades/TradeCenter.h"

#include "engine/core/Log.h"
#include "game/foundation/Data/Database.h"
#include "game/foundation/Data/RecordTypes.h"
#include "game/foundation/Structure/PatchRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OstrelPackages::Meta::Trades {

namespace {
// Means "no price". NaN is unequal even to itself, so callers must test it with std::isnan, not
// ==.
constexpr double c_NaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::string_view c_Location = "Shop";
}  // namespace

void TradeCenter::OnInitializationComplete() { info = Tech::Database::GetData<TradeInfo>(); }

void TradeCenter::DisposeManaged() {
    info.clear();
    Service<Collectibles::CollectibleViewModel>::DisposeManaged();
}

// When several records share a source id, the first one wins.
TradeInfo* TradeCenter::GetTradeInfo(int id) const {
    for (TradeInfo* record : info)
        if (record->convertibleSourceId == id) return record;
    return nullptr;
}

// Returns the first route found, not the cheapest, though a direct link beats a detour within one
// record. `visited` is shared by the whole search, which ends cycles and keeps dead ends from
// being walked twice.
double TradeCenter::DepthInFirst(const TradeInfo& record, double amount, int target, std::vector<int>& visited) const {
    visited.push_back(record.convertibleSourceId);
    for (size_t i = 0; i < record.Count(); ++i) {
        const auto [id, rate] = record[i];
        if (id == target) return rate * amount;
    }
    for (size_t i = 0; i < record.Count(); ++i) {
        const auto [id, rate] = record[i];
        if (std::find(visited.begin(), visited.end(), id) != visited.end()) continue;
        const TradeInfo* deeper = GetTradeInfo(id);
        if (!deeper) continue;
        // One unit of `id` costs `rate` of this payer, so a price in units of `id` times the rate is in ours.
        const double price = DepthInFirst(*deeper, amount, target, visited);
        // If 1 pays 10 per unit of 2, and 2 pays 4 per unit of 3, then 5 units of 3 cost 4 * 5 =
        // 20 of 2, and 20 * 10 = 200 of 1.
        if (!std::isnan(price)) return price * rate;
    }
    return c_NaN;
}

double TradeCenter::ConversionFor(int from, int to, double amount, const PriceRule& func) const {
    const TradeInfo* record = GetTradeInfo(from);
    if (!record || std::isnan(amount)) return c_NaN;
    std::vector<int> visited;
    const double price = DepthInFirst(*record, amount, to, visited);
    if (std::isnan(price)) return c_NaN;
    // The rule gets the total price, not the rate. A NaN from it passes the test below and still
    // reads as no price.
    const double ruled = func ? func(price) : price;
    if (ruled < 0.0) {
        engine::Log::Error("The price of {} of collectible {} in collectible {} is {}: a trade never pays", amount, to,
                           from, ruled);
        return c_NaN;
    }
    return ruled;
}

bool TradeCenter::CanAfford(int from, int to, double amount, const PriceRule& func) const {
    const double price = ConversionFor(from, to, amount, func);
    if (std::isnan(price) || !viewModel) return false;
    // The price is negated because the view model takes a signed change, and paying is a loss.
    return viewModel->CanAfford(from, -price);
}

bool TradeCenter::Convert(int from, int to, double amount, const PriceRule& func) {
    if (!viewModel) return false;
    const double price = ConversionFor(from, to, amount, func);
    if (std::isnan(price) || !viewModel->CanAfford(from, -price)) return false;
    const Collectibles::ICollectible* target = viewModel->FindWithConfigId(to);
    // Checked before anything is paid, so a refusal leaves both collectibles as they were.
    if (!target || !target->CanCollect(amount)) {
        engine::Log::Warning("Collectible {} cannot take {} more: nothing is bought", to, amount);
        return false;
    }
    viewModel->Collect(from, -price, c_Location, 0.0);
    viewModel->Collect(to, amount, c_Location, 0.0);
    return true;
}

void TradePatch::FillCollections() { services.push_back(std::make_shared<TradeCenter>()); }

void RegisterTrades() {
    Tech::RecordTypes::Register<TradeInfo>("OstrelPackages.Meta.Trades.TradeInfo");
    Tech::Structure::PatchRegistry::Register<TradePatch>("TradePatch");
}

}  // namespace OstrelPackages::Meta::Trades
