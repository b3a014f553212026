#pragma once
// A trade record: what one collectible (the payer) can buy, and at what rate in units of the payer.

#include "game/foundation/Data/Data.h"

#include <limits>
#include <utility>
#include <vector>

namespace OstrelPackages::Meta::Trades {

class TradeInfo : public Tech::Config {
public:
    int convertibleSourceId = 0;
    std::vector<int> convertibleRef;
    std::vector<double> conversionRate;  // parallel to convertibleRef

    // Entries with both an id and a rate.
    size_t Count() const { return std::min(convertibleRef.size(), conversionRate.size()); }
    // (id, rate); (index, NaN) outside the list.
    std::pair<int, double> operator[](size_t index) const {
        if (index >= Count()) return {static_cast<int>(index), std::numeric_limits<double>::quiet_NaN()};
        return {convertibleRef[index], conversionRate[index]};
    }

    template <class V>
    void Visit(V& v) {
        Config::Visit(v);
        v.Field("convertibleSourceId", convertibleSourceId);
        v.Field("convertibleRef", convertibleRef);
        v.Field("conversionRate", conversionRate);
    }
};

}  // namespace OstrelPackages::Meta::Trades
