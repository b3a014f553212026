/*
 * Binds the names used by content to the component types of the screens and their widgets. Some
 * types are registered directly, while families such as the defeat, victory, shop and mission
 * widgets go through a helper of their own. The screens find their widgets by type, so a widget
 * needs its own entry here even when its class adds no code.
 */
#include "game/screens/ScreensComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/dev_aids/DevAidsComponents.h"
#include "game/meta_packages/Missions/MissionView.h"
#include "game/progression/NoMoreEnergyPanel.h"
#include "game/progression/PowerUpReminder.h"
#include "game/screens/CoinBurstFx.h"
#include "game/screens/DefeatButtons.h"
#include "game/screens/DefeatMarkers.h"
#include "game/screens/DefeatView.h"
#include "game/screens/EnergyCounters.h"
#include "game/screens/EnergyUsedView.h"
#include "game/screens/GraphScript.h"
#include "game/screens/GameView.h"
#include "game/screens/HelpScript.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/MenuMarkers.h"
#include "game/screens/PostProcessManager.h"
#include "game/screens/ScrapeAgainView.h"
#include "game/screens/SettingsWidgets.h"
#include "game/screens/ShopHolderView.h"
#include "game/screens/ShopViews.h"
#include "game/screens/StartButtons.h"
#include "game/screens/UIManager.h"
#include "game/screens/UnlockSkinView.h"
#include "game/screens/ValueWidgets.h"
#include "game/screens/Variant.h"
#include "game/screens/VictoryView.h"
#include "game/screens/VictoryWidgets.h"
#include "game/screens/ViewProgressBar.h"
#include "game/screens/ViewGradualUnlocks.h"
#include "game/screens/ViewProgressGraph.h"
#include "game/screens/WOF2DView.h"

void RegisterScreensComponents() {
    using engine::ComponentRegistry;
    // The string is the name content uses, and in the direct calls here it repeats the class name.
    // It is separate from the C++ name: after renaming a class, keep the old string or change the
    // content with it.
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<Variant>("Variant");
    // The developer aids, the main menu's cohort button among them.
    RegisterDevAidsComponents();

    // A plain group fades, a plain widget slides; the screens and widgets below add their own behaviour.
    ComponentRegistry::Register<ViewGroup>("ViewGroup");
    ComponentRegistry::Register<ViewComponent>("ViewComponent");
    ComponentRegistry::Register<ViewGradualUnlocks>("ViewGradualUnlocks");
    // A method gets an entry too, under its own name, so that it can be reached by string like the
    // types.
    ComponentRegistry::RegisterMethod<&ViewGradualUnlocks::CALLBACK_SelectSkin>("CALLBACK_SelectSkin");

    // The screens come first here, but their widgets are spread over the whole function: the menu
    // alone looks up types from the progression group and from the last group.
    ComponentRegistry::Register<MainMenuView>("MainMenuView");
    ComponentRegistry::Register<GameView>("GameView");
    ComponentRegistry::Register<VictoryView>("VictoryView");
    ComponentRegistry::Register<DefeatView>("DefeatView");
    ComponentRegistry::Register<ScrapeAgainView>("ScrapeAgainView");
    ComponentRegistry::Register<ShopHolderView>("ShopHolderView");
    // Only the tile is named directly; the shop package registers its own components in the next
    // call.
    ComponentRegistry::Register<ShopTile>("ShopTile");
    OstrelPackages::Meta::Shop::RegisterShopComponents();
    ComponentRegistry::Register<WOF2DView>("WOF2DView");
    ComponentRegistry::Register<WOF2DSegment>("WOF2DSegment");
    ComponentRegistry::Register<WOFPowerUpActivated>("WOFPowerUpActivated");
    ComponentRegistry::Register<WOFOpenButton>("WOFOpenButton");
    ComponentRegistry::Register<EnergyUsedView>("EnergyUsedView");

    ComponentRegistry::Register<ViewProgressBar>("ViewProgressBar");
    ComponentRegistry::Register<ViewProgressGraph>("ViewProgressGraph");
    ComponentRegistry::Register<GraphScript>("GraphScript");
    // MainMenuView looks this panel up among its children and fades it in when a level cannot
    // start.
    ComponentRegistry::Register<NoMoreEnergyPanel>("NoMoreEnergyPanel");
    ComponentRegistry::Register<NoMoreEnergyCloseButton>("NoMoreEnergyCloseButton");
    ComponentRegistry::Register<PowerUpReminder>("PowerUpReminder");
    RegisterMissionWidgets();
    RegisterDefeatComponents();
    RegisterVictoryComponents();
    RegisterUnlockSkinComponents();
    // The offer has two parts: this widget slides and holds the countdown, and is the one
    // ScrapeAgainView looks up; ScrapeAgainButton handles the click and the video.
    ComponentRegistry::Register<ViewScrapeAgainButton>("ViewScrapeAgainButton");
    ComponentRegistry::Register<ScrapeAgainButton>("ScrapeAgainButton");
    // ScrapeAgainView reaches this one through its singleton instance; without an instance the
    // offer still runs, only without the screen effect.
    ComponentRegistry::Register<PostProcessManager>("PostProcessManager");
    ComponentRegistry::Register<HelpScript>("HelpScript");
    RegisterDefeatMarkers();

    // The menu's and the game screen's widgets.
    ComponentRegistry::Register<ViewScore>("ViewScore");
    ComponentRegistry::Register<ViewBestScore>("ViewBestScore");
    ComponentRegistry::Register<ViewCurrency>("ViewCurrency");
    ComponentRegistry::Register<CoinBurstFx>("CoinBurstFx");
    ComponentRegistry::Register<ViewCurrentLevel>("ViewCurrentLevel");
    ComponentRegistry::Register<ViewKeyCounter>("ViewKeyCounter");
    // These two work as a pair: the toggle searches its parent's children for a ViewSubSettings
    // and logs an error when there is none.
    ComponentRegistry::Register<ViewSettings>("ViewSettings");
    ComponentRegistry::Register<ViewSubSettings>("ViewSubSettings");
    ComponentRegistry::Register<ViewSoundButton>("ViewSoundButton");
    ComponentRegistry::Register<ViewVibrationButton>("ViewVibrationButton");
    ComponentRegistry::Register<ViewGDPRButton>("ViewGDPRButton");
    ComponentRegistry::Register<ViewQuitButton>("ViewQuitButton");
    ComponentRegistry::Register<ViewStartGameButton>("ViewStartGameButton");
    ComponentRegistry::Register<ViewSwitchGameStateButton>("ViewSwitchGameStateButton");
    // The four types from here to ViewCurrencyCounter are empty subclasses of ViewComponent. The
    // type itself is the tag a screen searches for, so registering one as a plain ViewComponent
    // would hide it from that search.
    ComponentRegistry::Register<ViewTitle>("ViewTitle");
    ComponentRegistry::Register<ViewBannerBoss>("ViewBannerBoss");
    ComponentRegistry::Register<ViewShopButton>("ViewShopButton");
    ComponentRegistry::Register<ViewCurrencyCounter>("ViewCurrencyCounter");
    // Both counters are registered whatever the energy settings say; the menu chooses between them
    // each time its show animation is defined.
    ComponentRegistry::Register<LivesCounter>("LivesCounter");
    ComponentRegistry::Register<ChiselsCounter>("ChiselsCounter");
}
