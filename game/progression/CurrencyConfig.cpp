/*
 * Walks a saved step index up a ladder of prices as the coin balance grows. UnlockIndex reads the
 * index and extends Prices to cover it and the step after, so PriceAt lookups made after it find a
 * real entry. The parity of the index, together with whether FindSkin still finds a skin, decides
 * if a step is a skin or a zone. CheckForUnlock applies one step and stores the new index, and
 * InitializeUnlocks repeats it until the balance no longer passes the price. CurrentUnlock and
 * NextUnlock only describe the steps for display.
 */
#include "game/progression/CurrencyConfig.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/core/Flow/GameScript.h"
#include "game/course/BackgroundLoop.h"
#include "game/foundation/Prefs/BinaryPrefs.h"
#include "game/foundation/Structure/FabricFacade.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/progression/SkinHelper.h"
#include "game/sdk_bridge/AnalyticsController.h"

#include <algorithm>
#include <cmath>

using OstrelPackages::Meta::Collectibles::ICollectible;
using OstrelPackages::Tech::BinaryPrefs;

namespace {

// The skin helper is given c_UnlockLocation, the analytics event of a zone c_MapLocation; the two
// spellings differ.
constexpr std::string_view c_UnlockLocation = "Gradual_Unlock";
constexpr std::string_view c_MapLocation = "GradualUnlock";

// The zones' side of the ladder: the preview of the zone after the current one, and the current zone's name.
std::shared_ptr<engine::Sprite> NextZonePreview() {
    // A missing background or next zone gives a null preview, and the milestone is still returned
    // with its price.
    BackgroundLoop* background = BackgroundLoop::Instance();
    const ZoningData* zone = background ? background->NextZone() : nullptr;
    return zone ? zone->m_PreviewImage : nullptr;
}

std::string CurrentZoneName() {
    BackgroundLoop* background = BackgroundLoop::Instance();
    const ZoningData* zone = background ? background->CurrentZone() : nullptr;
    return zone ? zone->m_ZoneName : std::string();
}

std::string IconName(const UnlockData& unlock) { return unlock.Icon ? unlock.Icon->Name() : std::string(); }

}  // namespace

void CurrencyConfig::ExtendLadder(int index) {
    // Validate normally guarantees two rising entries; a record set by code after it is caught here.
    if (Prices.size() < 2 || !(Prices.back() > Prices[Prices.size() - 2])) Validate();
    // Room for the step and the one after it. With prices 500 and 1000, index 3 asks for 5 entries
    // and the ladder becomes 500, 1000, 1500, 2000, 2500. A negative index counts as 0.
    const size_t wanted = static_cast<size_t>(std::max(0, index)) + 2;
    while (Prices.size() < wanted) Prices.push_back(Prices.back() + (Prices.back() - Prices[Prices.size() - 2]));
}

// Clamps to the ends of the ladder, so a step past the last entry reads the last price; an empty
// list reads the first default, 500.
double CurrencyConfig::PriceAt(int step) const {
    if (Prices.empty()) return c_DefaultPrices.front();
    return Prices[static_cast<size_t>(std::clamp(step, 0, static_cast<int>(Prices.size()) - 1))];
}

int CurrencyConfig::UnlockIndex() {
    int index = BinaryPrefs::GetInt(c_UnlockIndexKey, 0);
    if (index < 0) {
        engine::Log::Error("'{}' holds {}: the ladder starts again from 0", c_UnlockIndexKey, index);
        index = 0;
    }
    ExtendLadder(index);
    engine::Log::Error("Unlock Index Is = {}", index);
    return index;
}

void CurrencyConfig::SetUnlockIndex(int value) {
    ExtendLadder(value);
    engine::Log::Error("Unlock Index = {}", BinaryPrefs::GetInt(c_UnlockIndexKey, 0));
    BinaryPrefs::SetInt(c_UnlockIndexKey, value);
}

double CurrencyConfig::CurrentunlockPrice() { return PriceAt(UnlockIndex()); }

double CurrencyConfig::LastUnlockPrice() {
    const int index = UnlockIndex();
    // Step 0 has no price behind it. At index 2 of 500, 1000, 1500 the answer is 1000.
    return index == 0 ? 0.0 : PriceAt(index - 1);
}

// The pointer is kept once found, but readiness is asked on each call: a shop that is not ready
// counts as no shop.
OstrelPackages::Meta::Shop::Shop* CurrencyConfig::GetShop() {
    if (!m_Shop) m_Shop = OstrelPackages::Tech::Structure::FabricFacade::Retailer().GetViewModel<OstrelPackages::Meta::Shop::Shop>();
    return m_Shop && m_Shop->IsReady() ? m_Shop : nullptr;
}

SkinHelper* CurrencyConfig::GetSkinHelper() const {
    if (m_skinHelper) return m_skinHelper;
    const GameScript* game = GameScript::Instance();
    return game ? game->GetSkinHelper() : nullptr;
}

// The labels are tried in order and the first that yields a skin wins. Null means either no ready
// shop or no skin left, and callers treat both as a zone step.
ICollectible* CurrencyConfig::FindSkin(bool next) {
    const OstrelPackages::Meta::Shop::Shop* shop = GetShop();
    if (!shop) return nullptr;
    for (const int label : c_SkinLabels)
        if (ICollectible* skin = next ? shop->GetNextUnlock(label) : shop->GetCurrentUnlock(label)) return skin;
    return nullptr;
}

UnlockData CurrencyConfig::CurrentUnlock() {
    ICollectible* skin = FindSkin(false);
    const int index = UnlockIndex();
    const double price = PriceAt(index);
    if (!skin || index % 2 == 1) return UnlockData{nullptr, false, NextZonePreview(), price};
    engine::Log::Error("Current Unlock Chisel {}", skin->Name());
    return UnlockData{skin, true, skin->Icon(), price};
}

UnlockData CurrencyConfig::NextUnlock() {
    // Must come before PriceAt(index + 1): reading the index is what extends the ladder to that
    // entry.
    const int index = UnlockIndex();
    const double price = PriceAt(index + 1);
    // While the current step is a zone, the skin step after it grants the first skin not owned, so that is the
    // one to show; on a skin step the next milestone is a zone.
    if (index % 2 == 1)
        if (ICollectible* skin = FindSkin(false)) {
            engine::Log::Error("Next Unlock Chisel {}", skin->Name());
            return UnlockData{skin, true, skin->Icon(), price};
        }
    UnlockData zone{nullptr, false, NextZonePreview(), price};
    engine::Log::Error("Next Unlock Map {}", IconName(zone));
    return zone;
}

void CurrencyConfig::CheckForUnlock() {
    const GameScript* game = GameScript::Instance();
    CheckForUnlock(game ? game->Credits() : 0.0);
}

void CurrencyConfig::CheckForUnlock(double credits) {
    ICollectible* skin = FindSkin(false);
    const int index = UnlockIndex();
    const double price = PriceAt(index);
    // A balance equal to the price does not unlock: 500 coins leave a step of 500 waiting. Written
    // as a negation, the test also stops on a NaN.
    if (!(price < credits)) return;
    // Once no skin is found, even steps count as zones too.
    const bool zoneStep = index % 2 == 1 || !skin;
    if (zoneStep) {
        engine::Log::Error("Unlocking Next Zone");
    } else {
        SkinHelper* helper = GetSkinHelper();
        if (!helper || !helper->UnlockSkin(*skin, c_UnlockLocation, price)) {
            // Passing the step without the skin would lose it for good: the step waits for the helper.
            engine::Log::Error("Skin '{}' could not be unlocked: the ladder waits at step {}", skin->Name(), index);
            return;
        }
        engine::Log::Error("Unlocking {}", skin->Name());
    }
    const double cost = price;
    // The skin looked up at the top decides the stride, even if it was just granted. With none
    // found the index keeps its parity and skips a price: from step 4 to 6, which is from 2500 to
    // 3500 on the default ladder.
    SetUnlockIndex(index + (skin ? 1 : 2));
    if (zoneStep)
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->MapUnlocked(CurrentZoneName(), cost, c_MapLocation);
}

void CurrencyConfig::InitializeUnlocks() {
    const GameScript* game = GameScript::Instance();
    InitializeUnlocks(game ? game->Credits() : 0.0);
}

// On the default ladder with skins to grant, 1600 credits from step 0 pass 500, 1000 and 1500 and
// stop at step 3, whose price is 2000.
void CurrencyConfig::InitializeUnlocks(double credits) {
    // Each pass either advances the rising ladder or stops, so this ends; the bound is for a helper that
    // refuses every skin.
    for (int guard = 0; guard < 100000 && CurrentunlockPrice() < credits; ++guard) {
        const int before = UnlockIndex();
        CheckForUnlock(credits);
        // An unchanged index means the skin was refused, and another pass would meet the same
        // refusal.
        if (UnlockIndex() == before) break;
    }
}
