#pragma once
// The reward pool of the rewarded-video modules: a random collectible whose contained collectibles each carry a
// weight. Picked ones can be left out until ResetExclusions, and an override record can force or exclude
// collectibles at given show and pick counts. The pending pick is saved (nextId), so the reward a screen shows
// before a video is the one the collect gives after it.

#include "game/meta_packages/Collectibles/Collectible.h"

#include <utility>
#include <vector>

namespace OstrelPackages::Meta::Collectibles {

class WeightedRandomCollectibleConfig : public CompositeCollectibleConfig, public IFallbackProvider {
public:
    std::vector<float> weights;  // parallel to collectiblesIds
    int overrideId = 0;
    bool excludePickedElements = false;
    int fallbackId = 0;

    int FallbackId() const override { return fallbackId; }
    void SetFallbackId(int value) override { fallbackId = value; }

    template <class V>
    void Visit(V& v) {
        CompositeCollectibleConfig::Visit(v);
        v.Field("weights", weights);
        v.Field("overrideId", overrideId);
        v.Field("excludePickedElements", excludePickedElements);
        v.Field("fallbackId", fallbackId);
    }
};

// Rows of four parallel lists: at a show count or a pick count, force (inclusion) or exclude a collectible.
class RandomCollectibleOverridesConfig : public Tech::Config {
public:
    std::vector<int> dailyShowCount;
    std::vector<int> pickCount;
    std::vector<int> collectibleId;
    std::vector<bool> isInclusion;

    // Rows present in all four lists; the rest of a longer list is ignored.
    size_t RowCount() const;
    bool IsConcerned(size_t index, int showCount, int picks) const;
    // -1 when no inclusion row is concerned.
    int ForcedCollectible(int showCount, int picks) const;
    std::vector<int> ExclusionOverrides(int showCount, int picks) const;

    template <class V>
    void Visit(V& v) {
        Config::Visit(v);
        v.Field("dailyShowCount", dailyShowCount);
        v.Field("pickCount", pickCount);
        v.Field("collectibleId", collectibleId);
        v.Field("isInclusion", isInclusion);
    }
};

template <class C>
class WeightedRandomCollectibleProgress : public RandomCollectibleProgress<C> {
public:
    int showCount = 0;
    int pickCount = 0;

    void Reset() override {
        showCount = 0;
        pickCount = 0;
        RandomCollectibleProgress<C>::Reset();
    }

    template <class V>
    void Visit(V& v) {
        RandomCollectibleProgress<C>::Visit(v);
        v.Field("showCount", showCount);
        v.Field("pickCount", pickCount);
    }
};

using WeightedRandomProgress = WeightedRandomCollectibleProgress<WeightedRandomCollectibleConfig>;

class WeightedRandomCollectible final : public RandomCollectible<WeightedRandomCollectibleConfig> {
public:
    using Weighted = std::pair<int, float>;  // (collectible id, weight)

    explicit WeightedRandomCollectible(WeightedRandomProgress& record)
        : RandomCollectible(record), m_Weighted(&record) {}

    // The random collectible's filling, the override record, then the candidates. Ids without a collectible are
    // dropped with their weights; a weight that is missing, negative or not finite counts 0 (logged): such a
    // collectible is never drawn.
    void FillComposites(const std::vector<ICollectible*>& all) override;
    ICollectible* RandomPick() override;
    // One pick more, the random collect, then fresh candidates.
    void CollectDelta(double delta, bool isSoftCollect) override;

    // Called at each showing of the pool; the candidates follow the new count.
    void IncreaseShowCount();
    void ResetExclusions();
    void RefreshCandidates();

    bool IsAlreadyPicked(int id) const;
    bool IsExcluded(int id) const;
    std::vector<ICollectible*> CurrentCollectibles() const;

    // The lowest-weight candidate (the first on ties), the forced one under an inclusion row, else the fallback.
    ICollectible* Best() const { return m_Best; }
    float WeightSum() const { return weightSum; }
    int ShowCount() const { return m_Weighted ? m_Weighted->showCount : 0; }
    int PickCount() const { return m_Weighted ? m_Weighted->pickCount : 0; }
    const std::vector<Weighted>& Candidates() const { return idsToWeight; }
    const std::vector<Weighted>& Possibilities() const { return possibilities; }
    const RandomCollectibleOverridesConfig* OverrideData() const { return overrideData; }

    void Dispose() override;

private:
    ICollectible* Contained(int id) const;

    WeightedRandomProgress* m_Weighted;
    float weightSum = 0.0f;
    std::vector<int> pickedIds;
    std::vector<int> excludedIds;
    std::vector<Weighted> idsToWeight;
    std::vector<Weighted> possibilities;
    const RandomCollectibleOverridesConfig* overrideData = nullptr;
    ICollectible* m_Best = nullptr;
};

}  // namespace OstrelPackages::Meta::Collectibles
