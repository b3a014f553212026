/*
 * Draws a reward from a pool by weight, with override rows that can force or exclude a collectible
 * at given show or pick counts. FillComposites checks the configured ids and weights into
 * possibilities. RefreshCandidates narrows these to idsToWeight, weightSum and m_Best, and
 * RandomPick draws from that result. The candidates are a cached state, so a change to the counts,
 * the picked ids or the override has to be followed by RefreshCandidates before it shows in a
 * draw.
 */
#include "game/meta_packages/Collectibles/WeightedRandomCollectible.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/Data/Database.h"

#include <algorithm>
#include <cmath>

namespace OstrelPackages::Meta::Collectibles {

// ---- RandomCollectibleOverridesConfig ----

size_t RandomCollectibleOverridesConfig::RowCount() const {
    // The shortest list sets the limit, so a row index is valid in all four: lengths 3, 3, 2 and 3
    // give 2 rows.
    return std::min({dailyShowCount.size(), pickCount.size(), collectibleId.size(), isInclusion.size()});
}

// Either count is enough to match, and a negative argument switches its test off. A row with pick
// count 5 and show count 2 applies at 2 shows and 0 picks, and also at 0 shows and 5 picks. A
// negative number in a row never matches, so a row can rely on the other count alone.
bool RandomCollectibleOverridesConfig::IsConcerned(size_t index, int showCount, int picks) const {
    if (index >= RowCount()) return false;
    return (picks >= 0 && pickCount[index] == picks) || (showCount >= 0 && dailyShowCount[index] == showCount);
}

// The first matching inclusion row wins; -1 means that nothing is forced.
int RandomCollectibleOverridesConfig::ForcedCollectible(int showCount, int picks) const {
    for (size_t i = 0; i < RowCount(); ++i)
        if (isInclusion[i] && IsConcerned(i, showCount, picks)) return collectibleId[i];
    return -1;
}

std::vector<int> RandomCollectibleOverridesConfig::ExclusionOverrides(int showCount, int picks) const {
    std::vector<int> excluded;
    for (size_t i = 0; i < RowCount(); ++i)
        if (!isInclusion[i] && IsConcerned(i, showCount, picks)) excluded.push_back(collectibleId[i]);
    return excluded;
}

// ---- WeightedRandomCollectible ----

void WeightedRandomCollectible::FillComposites(const std::vector<ICollectible*>& all) {
    // The base runs first, because the steps below read m_Collectibles and m_Fallback, which this
    // method does not set itself.
    RandomCollectible::FillComposites(all);
    overrideData = nullptr;
    possibilities.clear();
    const WeightedRandomCollectibleConfig* config = Config();
    // With no possibilities and no override, the refresh leaves an empty draw and the fallback as
    // the best reward.
    if (!config) return RefreshCandidates();

    if (config->overrideId != 0) {
        for (const RandomCollectibleOverridesConfig* record : Tech::Database::GetData<RandomCollectibleOverridesConfig>())
            if (record->id == config->overrideId) {
                overrideData = record;
                break;
            }
        if (!overrideData)
            engine::Log::Error("Reward pool {} ('{}') names override record {}, which does not exist: no override",
                               config->id, config->name, config->overrideId);
        else if (const size_t rows = overrideData->RowCount();
                 rows != overrideData->dailyShowCount.size() || rows != overrideData->pickCount.size() ||
                 rows != overrideData->collectibleId.size() || rows != overrideData->isInclusion.size())
            engine::Log::Error("Override record {} has lists of different lengths: only its first {} rows apply",
                               overrideData->id, rows);
    }

    const std::vector<int>& ids = config->collectiblesIds;
    const std::vector<float>& weights = config->weights;
    if (weights.size() != ids.size())
        engine::Log::Error("Reward pool {} ('{}') lists {} collectibles and {} weights: a missing weight counts 0",
                           config->id, config->name, ids.size(), weights.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        if (!Contained(ids[i])) {
            engine::Log::Error("Reward pool {} ('{}') holds collectible {}, which does not exist: it is left out",
                               config->id, config->name, ids[i]);
            continue;
        }
        // With 3 ids and 2 weights the third id gets 0: it stays in possibilities but is never
        // drawn.
        float weight = i < weights.size() ? weights[i] : 0.0f;
        // One NaN would turn weightSum into NaN and stop every draw, and a negative weight would
        // shrink the sum that the other weights share.
        if (!std::isfinite(weight) || weight < 0.0f) {
            engine::Log::Error("Reward pool {} ('{}'): the weight {} of collectible {} counts 0", config->id,
                               config->name, weight, ids[i]);
            weight = 0.0f;
        }
        // An id listed twice keeps both entries, so its weights add up in the draw, while one pick
        // rules out both because pickedIds goes by id.
        possibilities.emplace_back(ids[i], weight);
    }
    // A pick saved before a relaunch was taken out of the draw when it was made.
    if (m_Next && config->excludePickedElements && !IsAlreadyPicked(m_Next->Id())) pickedIds.push_back(m_Next->Id());
    RefreshCandidates();
}

void WeightedRandomCollectible::RefreshCandidates() {
    idsToWeight.clear();
    excludedIds.clear();
    weightSum = 0.0f;
    if (overrideData) {
        // A forced id skips the picked and excluded checks: as the only candidate, with weight 1,
        // it takes the whole draw.
        const int forced = overrideData->ForcedCollectible(ShowCount(), PickCount());
        if (forced != -1) {
            idsToWeight.emplace_back(forced, 1.0f);
            weightSum = 1.0f;
            // The forced reward is also the best one on show; one the pool does not hold gives the fallback.
            m_Best = Contained(forced);
            if (!m_Best) {
                engine::Log::Error("Reward pool {}: the override forces collectible {}, which it does not hold", Id(),
                                   forced);
                m_Best = m_Fallback;
            }
            return;
        }
        excludedIds = overrideData->ExclusionOverrides(ShowCount(), PickCount());
    }
    const Weighted* best = nullptr;
    for (const Weighted& entry : possibilities) {
        // A weight of 0 can never be drawn, so it is no candidate either (nor the best reward shown).
        if (entry.second <= 0.0f || IsAlreadyPicked(entry.first) || IsExcluded(entry.first)) continue;
        idsToWeight.push_back(entry);
        weightSum += entry.second;
        // The lowest weight marks the rarest and so the best reward. The strict comparison keeps
        // the earlier entry on a tie: with weights 10, 2 and 2 the first 2 wins.
        if (!best || entry.second < best->second) best = &entry;
    }
    m_Best = best ? Contained(best->first) : m_Fallback;
}

ICollectible* WeightedRandomCollectible::RandomPick() {
    // Written as a negated comparison so that a NaN sum is refused too.
    if (idsToWeight.empty() || !(weightSum > 0.0f)) return nullptr;
    // Each weight takes a stretch of the sum. With weights 5, 3 and 2 a fraction of 0.6 gives r =
    // 6; taking off 5 leaves 1, taking off 3 leaves -2, so the second entry is picked.
    float r = engine::Random::Fraction() * weightSum;
    const Weighted* picked = nullptr;
    for (const Weighted& entry : idsToWeight) {
        r -= entry.second;
        if (r <= 0.0f) {
            picked = &entry;
            break;
        }
    }
    // Rounding can leave a sliver of r past the last weight: that draw belongs to the last candidate.
    if (!picked) picked = &idsToWeight.back();
    const WeightedRandomCollectibleConfig* config = Config();
    // The pick stays in idsToWeight until the next RefreshCandidates, so it can be drawn again
    // before then; the check keeps its id from being listed twice.
    if (config && config->excludePickedElements && !IsAlreadyPicked(picked->first)) pickedIds.push_back(picked->first);
    return Contained(picked->first);
}

void WeightedRandomCollectible::CollectDelta(double delta, bool isSoftCollect) {
    // Each call counts as one pick, whatever the delta. The refresh comes last, so that override
    // rows are matched against the new count.
    if (m_Weighted) ++m_Weighted->pickCount;
    RandomCollectible::CollectDelta(delta, isSoftCollect);
    RefreshCandidates();
}

void WeightedRandomCollectible::IncreaseShowCount() {
    if (m_Weighted) ++m_Weighted->showCount;
    RefreshCandidates();
}

// Only the picked ids are forgotten; exclusions from override rows come back with the refresh if
// they still apply.
void WeightedRandomCollectible::ResetExclusions() {
    pickedIds.clear();
    // A pending fallback (no saved pick) stood in for an empty draw: the refilled candidates draw again.
    if (m_Next && m_Random && m_Random->nextId == 0) m_Next = nullptr;
    RefreshCandidates();
}

bool WeightedRandomCollectible::IsAlreadyPicked(int id) const {
    return std::find(pickedIds.begin(), pickedIds.end(), id) != pickedIds.end();
}

bool WeightedRandomCollectible::IsExcluded(int id) const {
    return std::find(excludedIds.begin(), excludedIds.end(), id) != excludedIds.end();
}

// A forced id that the pool does not hold is skipped, so the list can be empty while a candidate
// exists.
std::vector<ICollectible*> WeightedRandomCollectible::CurrentCollectibles() const {
    std::vector<ICollectible*> found;
    for (const Weighted& entry : idsToWeight)
        if (ICollectible* collectible = Contained(entry.first)) found.push_back(collectible);
    return found;
}

// Searches this pool's own members only; null tells the callers that the id is not in the pool.
ICollectible* WeightedRandomCollectible::Contained(int id) const {
    for (ICollectible* collectible : m_Collectibles)
        if (collectible->Id() == id) return collectible;
    return nullptr;
}

// Drops the pointers to records and collectibles that live elsewhere before the base lets go of
// its part. weightSum keeps its old value, but RandomPick tests for the empty list first and
// returns null.
void WeightedRandomCollectible::Dispose() {
    m_Weighted = nullptr;
    overrideData = nullptr;
    m_Best = nullptr;
    idsToWeight.clear();
    possibilities.clear();
    pickedIds.clear();
    excludedIds.clear();
    RandomCollectible::Dispose();
}

}  // namespace OstrelPackages::Meta::Collectibles
