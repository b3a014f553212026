#pragma once
// The data-layer records of the collectibles: what each collectible is (configuration) and how much of it the
// player has (progress). Registered under their full names by RegisterCollectibleRecords.

#include "game/foundation/Data/Data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace OstrelPackages::Meta::Collectibles {

class CollectibleConfig : public Tech::Config {
public:
    std::string icon;      // a sprite's name in the resource folder "ChiselSkinIcons"
    std::string template_;  // a template's name in the resource folder "ChiselSkins"
    std::string color;     // an HTML colour
    bool enable = true;
    double baseAmount = 0.0;
    double maxAmount = std::numeric_limits<double>::max();
    std::vector<int> labels;

    template <class V>
    void Visit(V& v) {
        Config::Visit(v);
        v.Field("icon", icon);
        v.Field("template", template_);
        v.Field("color", color);
        v.Field("enable", enable);
        v.Field("baseAmount", baseAmount);
        v.Field("maxAmount", maxAmount);
        v.Field("labels", labels);
    }
};

class CompositeCollectibleConfig : public CollectibleConfig {
public:
    std::vector<int> collectiblesIds;

    template <class V>
    void Visit(V& v) {
        CollectibleConfig::Visit(v);
        v.Field("collectiblesIds", collectiblesIds);
    }
};

class PackConfig : public CompositeCollectibleConfig {
public:
    std::vector<int> amounts;  // parallel to collectiblesIds

    template <class V>
    void Visit(V& v) {
        CompositeCollectibleConfig::Visit(v);
        v.Field("amounts", amounts);
    }
};

// What a record offers that names a collectible to fall back on when nothing can be picked.
class IFallbackProvider {
public:
    virtual ~IFallbackProvider() = default;
    virtual int FallbackId() const = 0;
    virtual void SetFallbackId(int value) = 0;
};

class CategoryConfig : public CollectibleConfig, public IFallbackProvider {
public:
    int row = 2;
    int column = 3;
    float multiplier = 1.0f;
    std::string purchasableText;
    int currencyId = 0;  // 0: not purchasable
    int fallbackId = 0;

    int FallbackId() const override { return fallbackId; }
    void SetFallbackId(int value) override { fallbackId = value; }

    template <class V>
    void Visit(V& v) {
        CollectibleConfig::Visit(v);
        v.Field("row", row);
        v.Field("column", column);
        v.Field("multiplier", multiplier);
        v.Field("purchasableText", purchasableText);
        v.Field("currencyId", currencyId);
        v.Field("fallbackId", fallbackId);
    }
};

class LabelConfig : public Tech::Config {};

template <class C>
class CollectibleProgress : public Tech::Progress<C> {
public:
    // NaN until bound to its configuration.
    double amount = std::numeric_limits<double>::quiet_NaN();
    // Set when binding found no amount (a new record) and gave it the base amount; not saved.
    bool startedFromBase = false;

    // Binds, then a NaN amount becomes the base amount and any other is kept within [0, maxAmount]. A saved
    // amount that had to be moved is logged: it is either corrupt or above a lowered maximum.
    void SetConfig(C* newConfig);
    bool SetConfigData(Tech::Config& newConfig) override {
        C* typed = dynamic_cast<C*>(&newConfig);
        if (!typed) return false;
        SetConfig(typed);
        return true;
    }
    void Reset() override {
        amount = std::numeric_limits<double>::quiet_NaN();
        SetConfig(this->config);
    }

    template <class V>
    void Visit(V& v) {
        Tech::Progress<C>::Visit(v);
        v.Field("amount", amount);
    }
};

// Logs a saved amount moved into its bounds.
void ReportBoundAmount(const Tech::Config& config, double saved, double bound);

template <class C>
void CollectibleProgress<C>::SetConfig(C* newConfig) {
    Tech::Progress<C>::SetConfig(newConfig);
    if (!newConfig) return;
    const double high = std::isnan(newConfig->maxAmount) ? 0.0 : std::max(0.0, newConfig->maxAmount);
    if (std::isnan(amount)) {
        double base = newConfig->baseAmount;
        if (std::isnan(base)) base = 0.0;
        amount = std::clamp(base, 0.0, high);
        startedFromBase = true;
        return;
    }
    const double bound = std::clamp(amount, 0.0, high);
    if (bound != amount) ReportBoundAmount(*newConfig, amount, bound);
    amount = bound;
}

template <class C>
class RandomCollectibleProgress : public CollectibleProgress<C> {
public:
    int nextId = 0;
    int lastId = 0;

    void Reset() override {
        nextId = 0;
        lastId = 0;
        CollectibleProgress<C>::Reset();
    }

    template <class V>
    void Visit(V& v) {
        CollectibleProgress<C>::Visit(v);
        v.Field("nextId", nextId);
        v.Field("lastId", lastId);
    }
};

class CategoryProgress : public RandomCollectibleProgress<CategoryConfig> {
public:
    int usedCollectibleId = 0;
    int numberOfPurchaseDone = 0;

    void Reset() override {
        usedCollectibleId = 0;
        numberOfPurchaseDone = 0;
        RandomCollectibleProgress<CategoryConfig>::Reset();
    }

    template <class V>
    void Visit(V& v) {
        RandomCollectibleProgress<CategoryConfig>::Visit(v);
        v.Field("usedCollectibleId", usedCollectibleId);
        v.Field("numberOfPurchaseDone", numberOfPurchaseDone);
    }
};

}  // namespace OstrelPackages::Meta::Collectibles
