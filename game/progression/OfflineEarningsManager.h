#pragma once
// Coins for the time away, in the two upgrade cohorts: when the game scene starts, the minutes since the
// recorded local date (capped) are offered at MoneyPerMinutes times the offline-earnings multiplier through a
// panel with a collect button. The date moves only at a pause, resume or quit that follows a collection, so time
// left uncollected keeps counting (within the cap).

#include "engine/content/Template.h"
#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/screens/ViewComponent.h"

#include <memory>
#include <string_view>

class OfflineEarningsPanel : public ViewComponent {
public:
    engine::Handle<engine::UiText> CoinsText;
    int Money = 0;

    void SetCoins(int CoinCount);
    // The collect button: pays once, however many taps reach it while it fades.
    void CALLBACK_GetItButton();
    bool Collected() const { return m_Collected; }

    template <class V>
    void Visit(V& v) {
        v.Field("CoinsText", CoinsText);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::UiButton> m_Button;
    bool m_Collected = false;
};

class OfflineEarningsManager : public SingletonMB<OfflineEarningsManager> {
public:
    static constexpr std::string_view c_OfflineEarningDate = "OfflineEarningDate";

    std::shared_ptr<engine::Template> OfflineEarningsPanelRef;
    float MoneyPerMinutes = 2.0f;
    int NbrMinutesMin = 5;
    int NbrMinutesMax = 120;
    engine::Handle<OfflineEarningsPanel> Panel;
    // When true, pause, resume and quit record the current date.
    bool ActualizeLastDate = false;

    // Writes the six fields of one reading of the local clock.
    void SetLastDate();
    // The recorded date; recorded now when there is none, or when what is stored is no date or lies ahead.
    engine::DateTime GetLastDate();
    void ShowPanel(int Money);
    void HidePanel();
    // m x (MoneyPerMinutes x min(minutes, NbrMinutesMax)) in single precision, halves to even.
    int MoneyFor(double minutes, float multiplier) const;

    template <class V>
    void Visit(V& v) {
        v.Field("OfflineEarningsPanelRef", OfflineEarningsPanelRef);
        v.Field("MoneyPerMinutes", MoneyPerMinutes);
        v.Field("NbrMinutesMin", NbrMinutesMin);
        v.Field("NbrMinutesMax", NbrMinutesMax);
    }

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
