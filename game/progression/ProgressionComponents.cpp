/*
 * Enters the progression components in the engine's registry under fixed names, adds the methods
 * that can be reached by name, and then registers the packages the progression relies on. It runs
 * as one sequence in which types come before their methods, and it expects the screens to have
 * been registered earlier. The last step hands the button hub a function for reading an A/B test
 * setting.
 */
#include "game/progression/ProgressionComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/meta_packages/Collectibles/CollectiblePatch.h"
#include "game/meta_packages/Localization/Localization.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/meta_packages/RVModules/RVModuleService.h"
#include "game/meta_packages/Shop/Shop.h"
#include "game/meta_packages/Trades/TradeCenter.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/EnergyMarkers.h"
#include "game/progression/Hand.h"
#include "game/progression/IncrementalButton.h"
#include "game/progression/IncrementalManager.h"
#include "game/progression/NoMoreEnergyPanel.h"
#include "game/progression/OfflineEarningsManager.h"
#include "game/progression/ShopCollectibleViewer.h"
#include "game/progression/SkinHelper.h"
#include "game/progression/UnlockObstacleManager.h"
#include "game/progression/UnlockSkinMission.h"
#include "game/progression/WOFManager.h"
#include "game/foundation/Utility/ButtonHub.h"
#include "game/sdk_bridge/ABTestLoader.h"

void RegisterProgressionComponents() {
    // The string is the name the registry knows the type by, separate from the C++ name. Renaming
    // a class leaves it valid, while changing the string breaks whatever refers to the component
    // by it.
    engine::ComponentRegistry::Register<CurrencyHelper>("CurrencyHelper");
    engine::ComponentRegistry::Register<SkinHelper>("SkinHelper");
    engine::ComponentRegistry::Register<ShopCollectibleViewer>("ShopCollectibleViewer");
    engine::ComponentRegistry::Register<WOFManager>("WOFManager");
    engine::ComponentRegistry::Register<Hand>("Hand");
    engine::ComponentRegistry::Register<RagdollController>("RagdollController");
    engine::ComponentRegistry::Register<EnergyCost>("EnergyCost");
    engine::ComponentRegistry::Register<EnergyIconSwitcher>("EnergyIconSwitcher");
    engine::ComponentRegistry::Register<IncrementalManager>("IncrementalManager");
    engine::ComponentRegistry::Register<IncrementalButton>("IncrementalButton");
    engine::ComponentRegistry::Register<IncrementalButtonUnlockObstacles>("IncrementalButtonUnlockObstacles");
    engine::ComponentRegistry::Register<ViewIncremental>("ViewIncremental");
    engine::ComponentRegistry::Register<UnlockObstacleManager>("UnlockObstacleManager");
    engine::ComponentRegistry::Register<UnlockObstaclePanel>("UnlockObstaclePanel");
    engine::ComponentRegistry::Register<OfflineEarningsManager>("OfflineEarningsManager");
    engine::ComponentRegistry::Register<OfflineEarningsPanel>("OfflineEarningsPanel");
    // Methods are registered after their classes; keep that order when adding one. Two classes
    // share the name CALLBACK_GetItButton, and the member pointer is what tells the two entries
    // apart.
    engine::ComponentRegistry::RegisterMethod<&IncrementalButton::CALLBACK_buttonClicked>("CALLBACK_buttonClicked");
    engine::ComponentRegistry::RegisterMethod<&UnlockObstaclePanel::CALLBACK_GetItButton>("CALLBACK_GetItButton");
    engine::ComponentRegistry::RegisterMethod<&OfflineEarningsPanel::CALLBACK_GetItButton>("CALLBACK_GetItButton");
    // Only the offline manager's HidePanel gets a name here. UnlockObstacleManager has a method of
    // the same name, which its panel's button handler calls directly.
    engine::ComponentRegistry::RegisterMethod<&OfflineEarningsManager::HidePanel>("HidePanel");
    // The no-energy panel itself is a screen widget, registered with the screens before this.
    if (engine::ComponentRegistry::Find("NoMoreEnergyPanel")) {
        // When the screens have not been registered, both methods are skipped and the rest of the
        // sequence still runs.
        engine::ComponentRegistry::RegisterMethod<&NoMoreEnergyPanel::CALLBACK_RefillWithRV>("CALLBACK_RefillWithRV");
        engine::ComponentRegistry::RegisterMethod<&NoMoreEnergyPanel::CALLBACK_Hide>("CALLBACK_Hide");
    }
    // The coins are a collectible, so the packages they live in come with the progression.
    OstrelPackages::Meta::Collectibles::RegisterCollectibles();
    // SkinHelper and ShopCollectibleViewer wait for view models from the shop and collectibles
    // packages, so these registrations belong with the components above.
    OstrelPackages::Meta::Trades::RegisterTrades();
    OstrelPackages::Meta::Shop::RegisterShop();
    OstrelPackages::Meta::RVModule::RegisterRVModules();
    OstrelPackages::Tool::RegisterLocalization();
    OstrelPackages::Tool::RegisterMissions();
    // Kept apart from the list above so that the missions package is registered before this type
    // is added.
    engine::ComponentRegistry::Register<UnlockSkinMission>("UnlockSkinMission");
    // The hub receives a function, not a value: the setting is read at each call, whereas a stored
    // bool would freeze whatever it was at registration. The lambda captures nothing, so no object
    // has to outlive it.
    OstrelPackages::Tool::ButtonHub::UseGradualUnlocks = [] { return ABTestLoader::Currency().UseGradualUnlocks; };
}
