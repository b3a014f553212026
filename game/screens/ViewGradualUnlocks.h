#pragma once
// The victory screen's milestone panel of the gradual unlocks: the current and the next milestone's icons, a
// fill growing from the balance before the level to the balance now (between the last and the current price),
// and a button to wear a skin the fill has just reached.

#include "engine/core/Handle.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/progression/CurrencyConfig.h"
#include "game/screens/ViewComponent.h"

#include <vector>

class ViewGradualUnlocks : public ViewComponent {
public:
    std::vector<engine::Handle<engine::UiImage>> currentUnlockImage;
    std::vector<engine::Handle<engine::UiImage>> nextUnlockImage;
    engine::Handle<engine::UiText> percentageText;
    std::vector<engine::Handle<engine::UiImage>> progressFills;
    engine::Handle<engine::Object> useSkinButton;
    engine::Handle<engine::UiText> unlockDescription;
    engine::Handle<engine::Object> particleUnlock;

    static constexpr float c_SecondsForFullFill = 3.0f;

    void FillInUnlocks(const UnlockData& currentUnlock, const UnlockData& nextUnlock, double currentMoney,
                       double previousMoney, double previousUnlockPrice);
    // What the victory screen does with the panel: filled from the ladder as it stands, then one step applied.
    void FillInUnlocks(int _CurrentMoney, int _PreviousMoney);
    // Wears the reached skin (only an owned skin of the main page is worn), then leaves for the menu.
    void CALLBACK_SelectSkin();

    OstrelPackages::Meta::Collectibles::ICollectible* Collectible() const { return col; }
    bool Filling() const { return m_Elapsed < m_Duration; }
    float FillTarget() const { return m_To; }

    template <class V>
    void Visit(V& v) {
        v.Field("currentUnlockImage", currentUnlockImage);
        v.Field("nextUnlockImage", nextUnlockImage);
        v.Field("percentageText", percentageText);
        v.Field("progressFills", progressFills);
        v.Field("useSkinButton", useSkinButton);
        v.Field("unlockDescription", unlockDescription);
        v.Field("particleUnlock", particleUnlock);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetFills(float fill);
    // Text, button, burst and haptic follow the first fill.
    void OnFillUpdated();

    OstrelPackages::Meta::Collectibles::ICollectible* col = nullptr;
    engine::Handle<engine::UiButton> m_UseSkinClick;
    bool m_CurrentIsSkin = false;
    bool m_Reached = false;
    bool m_Passed = false;
    float m_From = 0.0f;
    float m_To = 0.0f;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    int m_ShownPercent = -1;
};
