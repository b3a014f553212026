/*
 * Animates the progress towards the current milestone and offers the reached skin. FillInUnlocks
 * turns balances and prices into a start, an end and a duration; Update then moves the fill, and
 * OnFillUpdated derives the percentage, button and burst from it. Clicking the button takes the
 * victory screen's exit, selects the skin and returns to the menu, with an interstitial in between
 * when the configuration asks for one.
 */
#include "game/screens/ViewGradualUnlocks.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/meta_packages/Collectibles/Collectible.h"
#include "game/progression/SkinHelper.h"
#include "game/screens/VictoryView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/AnalyticsController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

std::string IconName(const UnlockData& unlock) { return unlock.Icon ? unlock.Icon->Name() : std::string(); }

// Acts only on a change of state, so it can be called on every fill update.
void SetShown(const engine::Handle<engine::Object>& handle, bool shown) {
    if (engine::Object* object = handle.Get(); object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Leaving as the victory screen's next button does without energy.
void LeaveForMenu() {
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->HideChisel(0.0f, 0.0f);
    if (GameScript* game = GameScript::Instance()) game->MainMenu();
    VibrationsScript::MediumImpact();
}

}  // namespace

void ViewGradualUnlocks::Awake() {
    ViewComponent::Awake();
    engine::Object* button = useSkinButton.Get();
    m_UseSkinClick = button ? button->GetComponent<engine::UiButton>() : nullptr;
    if (engine::UiButton* click = m_UseSkinClick.Get()) click->OnClick.Add<&ViewGradualUnlocks::CALLBACK_SelectSkin>(this);
}

// The button holds a callback bound to this panel, so it is removed before the panel goes. The
// handle covers the button having been destroyed first.
void ViewGradualUnlocks::OnDestroy() {
    if (engine::UiButton* click = m_UseSkinClick.Get())
        click->OnClick.Remove<&ViewGradualUnlocks::CALLBACK_SelectSkin>(this);
}

// Shares are measured on the span between the last price and the current one. With prices 200 and
// 500 and a balance going from 260 to 410, the span is 300, the fill runs from 0.2 to 0.7, and the
// gain of 0.5 takes 1.5 s.
void ViewGradualUnlocks::FillInUnlocks(const UnlockData& currentUnlock, const UnlockData& nextUnlock,
                                       double currentMoney, double previousMoney, double previousUnlockPrice) {
    const double P = currentUnlock.Price;
    const double Q = previousUnlockPrice;
    engine::Log::Error("{}  {}   {}   {}", IconName(currentUnlock), P, IconName(nextUnlock), nextUnlock.Price);
    SetShown(particleUnlock, false);
    SetShown(useSkinButton, false);
    col = currentUnlock.collectibleConfig;
    m_CurrentIsSkin = currentUnlock.IsSkin;
    m_Reached = false;
    // Reached only above the price, as the ladder's step is: at exactly the price the skin is not granted.
    m_Passed = currentMoney > P;
    for (const auto& image : currentUnlockImage)
        if (engine::UiImage* shown = image.Get()) shown->SetSprite(currentUnlock.Icon);
    for (const auto& image : nextUnlockImage)
        if (engine::UiImage* shown = image.Get()) shown->SetSprite(nextUnlock.Icon);
    if (engine::UiText* text = unlockDescription.Get()) text->SetText(nextUnlock.IsSkin ? "New Skin!" : "New World!");

    // A ladder of equal prices has no span to fill: the milestone counts as reached.
    const double span = P - Q;
    const auto share = [span](double value) { return span > 0.0 ? static_cast<float>(value / span) : 1.0f; };
    const float gained = std::min(1.0f, share(currentMoney - previousMoney));
    const float start = share(previousMoney - Q);
    const float end = share(currentMoney - Q);
    engine::Log::Error("Percent Gained  {}   {}   {}", gained, IconName(nextUnlock), nextUnlock.Price);
    engine::Log::Error("Start Fill  {}", start);
    engine::Log::Error("End Fill  {}", end);

    // Balances outside the span are held at its ends: at a price of 500 after 200, a balance of
    // 650 gives 1.5 and is shown as 1.
    m_From = std::clamp(start, 0.0f, 1.0f);
    m_To = std::clamp(end, 0.0f, 1.0f);
    // A loss gives a negative gain, which becomes a duration of 0 and so no animation.
    m_Duration = std::max(0.0f, gained) * c_SecondsForFullFill;
    m_Elapsed = 0.0f;
    // No real percentage is -1, so the next update must write the text.
    m_ShownPercent = -1;
    SetFills(m_From);
    // Update does nothing at a duration of 0, so the text and button are brought up to date here.
    if (m_Duration <= 0.0f) {
        // Nothing gained: the fill already stands where it ends.
        SetFills(m_To);
        OnFillUpdated();
    }
    for (const auto& image : currentUnlockImage)
        if (engine::UiImage* shown = image.Get())
            shown->GetTransform().SetLocalScale(engine::Vector3(currentUnlock.IsSkin ? 1.0f : 1.5f));
}

void ViewGradualUnlocks::FillInUnlocks(int _CurrentMoney, int _PreviousMoney) {
    CurrencyConfig& ladder = ABTestLoader::Currency();
    FillInUnlocks(ladder.CurrentUnlock(), ladder.NextUnlock(), _CurrentMoney, _PreviousMoney, ladder.LastUnlockPrice());
    // Last, because it can move the ladder on; the panel has already copied what it needs from the
    // old milestone.
    ladder.CheckForUnlock();
}

void ViewGradualUnlocks::Update() {
    if (!Filling()) return;
    // Capped at the duration so the last tick uses a ratio of exactly 1, after which Filling turns
    // false. It also keeps a long frame from overshooting.
    m_Elapsed = std::min(m_Duration, m_Elapsed + engine::Time::DeltaTime());
    SetFills(m_From + (m_To - m_From) * (m_Elapsed / m_Duration));
    OnFillUpdated();
}

void ViewGradualUnlocks::SetFills(float fill) {
    for (const auto& image : progressFills)
        if (engine::UiImage* shown = image.Get()) shown->SetFillAmount(fill);
}

void ViewGradualUnlocks::OnFillUpdated() {
    const engine::UiImage* first = progressFills.empty() ? nullptr : progressFills.front().Get();
    // With no fill image to read, the start value stands in while filling and the end value
    // afterwards, so the button can still appear.
    const float fill = first ? first->FillAmount() : (Filling() ? m_From : m_To);
    // The small addition keeps rounding from losing a percent: 69.99995 counts as 70, while 69.99
    // stays 69.
    const int percent = static_cast<int>(fill * 100.0f + 1e-4f);
    if (percent != m_ShownPercent)
        if (engine::UiText* text = percentageText.Get()) {
            m_ShownPercent = percent;
            text->SetText(std::to_string(percent) + "%");
        }
    // A full bar alone is not enough: at exactly the price it reads 100% but gives neither burst
    // nor button. A milestone that is not a skin gets the burst without the button.
    const bool full = fill >= 1.0f && m_Passed;
    SetShown(useSkinButton, full && m_CurrentIsSkin);
    if (full && !m_Reached) {
        // Once per fill: the tween's later updates at 1 would only repeat the burst.
        m_Reached = true;
        VibrationsScript::HeavyImpact();
        SetShown(particleUnlock, true);
    }
}

void ViewGradualUnlocks::CALLBACK_SelectSkin() {
    // One way off the victory screen: Next or an earned multiplier may already be leading on.
    if (!TakeVictoryExit(*this, "the use-skin button")) return;
    // The skin is selected before any interstitial or menu change. Without a collectible or a skin
    // helper this is skipped and the screen still leaves.
    if (col)
        if (const GameScript* game = GameScript::Instance())
            if (SkinHelper* skins = game->GetSkinHelper()) skins->SelectSkin(*col);
    if (ABTestLoader::General().ShowAfterCompleteScreen && ABTestLoader::SecondFS().ShouldTrigger()) {
        AdsWrapper::ShowInterstitial([] { LeaveForMenu(); }, false, AnalyticsController::AfterResults,
                                     AdsWrapper::s_GlobalCondition);
        return;
    }
    LeaveForMenu();
}
