/*
 * Finds icons and templates for collectibles by name, and holds the parts of packs and shop pages
 * that need no template. A pack pairs its contained collectibles with amounts when it is filled,
 * and walks those pairs on a collect. A category gathers its contents by tag instead of by id,
 * then draws from those not yet maxed out. Filling has to come before collecting, because both
 * work on the pointers gathered then.
 */
#include "game/meta_packages/Collectibles/Collectible.h"

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/HtmlColor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"

namespace OstrelPackages::Meta::Collectibles {
namespace {

// The first resource of the folder whose name is `name`: names are compared, never joined into a path.
template <class T>
std::shared_ptr<T> FindByName(std::string_view folder, const std::string& name) {
    // A type without a registration yields nothing here, which the callers log as a missing
    // resource.
    if (!engine::Resources::IsRegistered<T>()) return nullptr;
    // A key with the right name that does not load as T is passed over, so the search goes on to a
    // later one of the same name.
    for (const std::string& key : engine::Resources::List(folder))
        if (engine::Resources::NameOf(key) == name)
            if (auto found = engine::Resources::TryLoad<T>(key)) return found;
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::Sprite> FindSkinIcon(const std::string& name) {
    auto icon = FindByName<engine::Sprite>("ChiselSkinIcons", name);
    if (!icon) engine::Log::Warning("No sprite named '{}' in ChiselSkinIcons: the collectible has no icon", name);
    return icon;
}

std::shared_ptr<engine::Template> FindSkinTemplate(const std::string& name) {
    auto found = FindByName<engine::Template>("ChiselSkins", name);
    if (!found) engine::Log::Warning("No template named '{}' in ChiselSkins: the collectible has no model", name);
    return found;
}

// Empty text means no colour was configured and passes silently; only text that fails to parse is
// logged.
void ParseCollectibleColor(const std::string& text, engine::Color& color) {
    if (!text.empty() && !engine::ParseHtmlColor(text, color))
        engine::Log::Warning("'{}' is not an HTML colour: the collectible keeps its colour", text);
}

// Only logs: the caller has already worked out the bound value, and nothing is stored here.
void ReportBoundAmount(const Tech::Config& config, double saved, double bound) {
    engine::Log::Error("Collectible {} ('{}'): the saved amount {} is outside [0, maximum]; it reads {}", config.id,
                       config.name, saved, bound);
}

// ---- Pack ----

const std::vector<int>& Pack::CollectiblesAmounts() const {
    // The function returns a reference, so the case without a configuration needs a list that
    // outlives the call.
    static const std::vector<int> none;
    return Config() ? Config()->amounts : none;
}

void Pack::FillComposites(const std::vector<ICollectible*>& all) {
    // Runs first because the pairing below searches m_Collectibles, which this call fills.
    AbstractCompositeCollectible::FillComposites(all);
    m_Contents.clear();
    const PackConfig* config = Config();
    if (!config) return;
    const std::vector<int>& ids = config->collectiblesIds;
    const std::vector<int>& amounts = config->amounts;
    if (ids.size() != amounts.size())
        engine::Log::Error("Pack {} ('{}') lists {} collectibles and {} amounts: only the pairs are handed out",
                           config->id, config->name, ids.size(), amounts.size());
    for (size_t i = 0; i < ids.size() && i < amounts.size(); ++i) {
        ICollectible* found = nullptr;
        // Pairs are matched by id, not by position, since m_Collectibles has no entry for a
        // missing id. With ids 5, 9, 7, amounts 1, 2, 3 and no collectible 9, it holds 5 and 7,
        // and the pairs come out as 5 with 1 and 7 with 3.
        for (ICollectible* candidate : m_Collectibles)
            if (candidate->Id() == ids[i]) found = candidate;
        if (!found) {
            engine::Log::Error("Pack {} ('{}') holds collectible {}, which does not exist", config->id, config->name,
                               ids[i]);
            continue;
        }
        m_Contents.emplace_back(found, amounts[i]);
    }
}

void Pack::CollectDelta(double delta, bool isSoftCollect) {
    if (std::isnan(delta)) return;
    // The delta only decides whether the pack opens: there must be room left below the maximum. At
    // 10 of 10 a delta of 1 gives an increase of 0 and nothing is handed out; a negative delta
    // stops here too.
    const double increase = ApplyBoundaries(Amount() + delta) - Amount();
    if (!(increase > 0.0)) return;
    // The pack's own amount goes up by one and its contents are handed out once, whatever the size
    // of the delta. The soft flag is passed on, so in a hard collect each contained collectible
    // applies its own limit.
    AbstractCompositeCollectible::CollectDelta(1.0, isSoftCollect);
    for (const auto& [collectible, amount] : m_Contents) collectible->CollectDelta(amount, isSoftCollect);
}

// ---- Category ----

const std::string& Category::PurchasableText() const {
    static const std::string none;
    return Config() ? Config()->purchasableText : none;
}

// Replaces the id-based filling of the base. With tags 3 and 8, a collectible labelled 3 alone
// stays out while one labelled 8 and 3 is taken; a secondary tag of 0 means no narrowing.
void Category::FillComposites(const std::vector<ICollectible*>& all) {
    m_Collectibles.clear();
    const int tag = MainTag();
    const int secondary = SecondaryTag();
    for (ICollectible* candidate : all) {
        // Categories are skipped so that a page never contains itself or another page, which a
        // draw could otherwise hand out.
        if (dynamic_cast<Category*>(candidate)) continue;
        const std::vector<int>& tags = candidate->Tags();
        const auto carries = [&tags](int label) { return std::find(tags.begin(), tags.end(), label) != tags.end(); };
        // A second page of a tag narrows it: only what carries its secondary label too.
        if (carries(tag) && (secondary == 0 || carries(secondary))) m_Collectibles.push_back(candidate);
    }
    // Has to follow the loop: the saved next and last ids are looked up in m_Collectibles.
    FillLinks(all);
}

// Null when the used id belongs to nothing on this page.
ICollectible* Category::CurrentlyUsedCollectible() const {
    for (ICollectible* collectible : m_Collectibles)
        if (collectible->Id() == UsedCollectibleId()) return collectible;
    return nullptr;
}

// Judged by the contents, not by the category's own amount; an empty page counts as maxed out.
bool Category::IsMaxedOut() const {
    for (ICollectible* collectible : m_Collectibles)
        if (!collectible->IsMaxedOut()) return false;
    return true;
}

// Draws among the collectibles with room left: counts them, then walks to the drawn one. Null when
// there are none, which makes NextCollectible turn to the fallback.
ICollectible* Category::RandomPick() {
    int open = 0;
    for (ICollectible* collectible : m_Collectibles)
        if (!collectible->IsMaxedOut()) ++open;
    if (open == 0) return nullptr;
    int pick = engine::Random::Range(0, open);
    for (ICollectible* collectible : m_Collectibles)
        if (!collectible->IsMaxedOut() && pick-- == 0) return collectible;
    return nullptr;
}

void Category::CollectDelta(double delta, bool isSoftCollect) {
    RandomCollectible::CollectDelta(delta, isSoftCollect);
    // Counts calls, not units: one collect adds one purchase whatever its delta.
    if (m_Category) ++m_Category->numberOfPurchaseDone;
}

}  // namespace OstrelPackages::Meta::Collectibles
