#pragma once
// The main menu screen, current in START, MAINMENU and IDLE: the shop button, the title, the settings drawer,
// the score and best score, the energy counters and the no-energy panel. On the first level the menu is never
// seen: it is hidden as a whole and play starts at once.

#include "engine/core/Handle.h"
#include "engine/tween/Tweens.h"
#include "game/screens/View.h"

class ViewScore;
class ViewBestScore;
class ViewSettings;
class ViewTitle;
class ViewSwitchGameStateButton;
class ViewShopButton;
class ViewCurrency;
class ChiselsCounter;
class LivesCounter;
class NoMoreEnergyPanel;

class MainMenuView : public View {
public:
    static constexpr float c_Slide = 1.0f;
    static constexpr float c_CounterDelay = 0.5f;
    static constexpr float c_NoEnergyFade = 0.5f;

    void Show(View* _PreviousView) override;
    void Hide(View* _NextView) override;
    // Opens the panel shown when a level cannot start for lack of energy.
    void OpenNoEnergy();

    NoMoreEnergyPanel* NoMoreEnergy() const;

protected:
    void Awake() override;
    void DefineShowAnim() override;
    void DefineHideAnim() override;

private:
    engine::Handle<ViewScore> m_ViewScore;
    engine::Handle<ViewBestScore> m_BestScore;
    engine::Handle<ViewSettings> m_ViewSettings;
    engine::Handle<ViewTitle> m_ViewTitle;
    engine::Handle<ViewSwitchGameStateButton> m_GameStateButton;
    engine::Handle<ViewShopButton> m_ViewShopButton;
    engine::Handle<ChiselsCounter> m_ChiselsCounter;
    engine::Handle<LivesCounter> m_LivesCounter;
    engine::Handle<NoMoreEnergyPanel> m_NoMoreEnergy;
    engine::Handle<ViewCurrency> m_Currency;
    engine::Sequence m_Pulse;
};
