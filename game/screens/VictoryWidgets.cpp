/*
 * Drives the victory screen's coin, zone and exit widgets. The coin widgets read the tracker and
 * the configuration afresh at each refresh, so they hold no amounts of their own. The next button
 * and an earned multiplier video both ask TakeVictoryExit first, stop when it refuses, and
 * otherwise go on to VictoryPaths::Leave. The zone bar builds its cells at wake-up, and
 * SetProgress later sets each cell's fill through ProgressUnit.
 */
#include "game/screens/VictoryWidgets.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/carving/ChiselScript.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/TrackerManager.h"
#include "game/course/BackgroundLoop.h"
#include "game/foundation/Delay/ExtendedAction.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/progression/CurrencyHelper.h"
#include "game/screens/VictoryView.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <limits>
#include <string>

// ---- Paths -------------------------------------------------------------------------------------------------

bool VictoryPaths::EnergyMode() {
    const EnergyConfig& energy = ABTestLoader::Energy();
    return energy.UseEnergy && !energy.Lives;
}

void VictoryPaths::Leave() {
    if (EnergyMode()) {
        GameStateManager::Change(GameState::ENERGYUSED);
        return;
    }
    // Each missing instance only skips its own step; the haptic plays regardless.
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) chisel->HideChisel(0.0f, 0.0f);
    if (GameScript* game = GameScript::Instance()) game->MainMenu();
    VibrationsScript::MediumImpact();
}

// ---- Coins -------------------------------------------------------------------------------------------------

void ViewCoinsCollected::Awake() {
    ViewComponent::Awake();
    m_CoinsCollected = GetComponentInChildren<engine::UiText>(true);
}

void ViewCoinsCollected::Refresh() {
    if (engine::UiText* text = m_CoinsCollected.Get())
        text->SetText("+" + std::to_string(TrackerManager::Current().NbCoinsCollected));
}

// With a loader present the configured value is raised to at least 1, so a setting of 0 still pays
// the plain coins.
int ViewCoinMultiplier::Multiplier() const {
    return ABTestLoader::Instance() ? std::max(1, ABTestLoader::General().CoinMultiplier) : c_DefaultMultiplier;
}

int ViewCoinMultiplier::RewardValue() const {
    // Widened before multiplying so the product cannot wrap: 1,500,000,000 coins times 2 is
    // 3,000,000,000, which is then cut to 2,147,483,647. A negative coin count pays 0.
    const long long reward =
        static_cast<long long>(std::max(0, TrackerManager::Current().NbCoinsCollected)) * Multiplier();
    return static_cast<int>(std::min<long long>(reward, std::numeric_limits<int>::max()));
}

void ViewCoinMultiplier::Refresh() {
    ShowGroupByDefault();
    if (engine::UiText* text = m_MultiplierText.Get()) text->SetText("X" + std::to_string(Multiplier()));
    if (engine::UiText* text = m_NbCoinCollectedText.Get()) text->SetText(std::to_string(RewardValue()));
}

void ViewCoinMultiplier::OnMultiplierClicked() {
    if (m_VideoPending) return;
    if (!OstrelVeyra::IsRewardedVideoAvailable()) {
        OstrelPackages::Tool::ToastManager::NewToast(c_VideoNotReady);
        return;
    }
    // Set before the request, so an answer arriving during the call itself clears the flag and is
    // not overwritten afterwards.
    m_VideoPending = true;
    // The answer reaches the widget only while it is alive (the scene may have been reloaded meanwhile).
    engine::Handle<ViewCoinMultiplier> self(this);
    OstrelVeyra::ShowRewardedVideo(
        [self](bool completed) {
            if (ViewCoinMultiplier* widget = self.Get()) widget->OnVideoCompleted(completed);
        },
        AnalyticsController::DoubleCoins);
}

// Clears the pending flag first, so a video that was not completed leaves the button usable for
// another try. The reward is worked out again here from the current coins and multiplier, not
// taken from the text shown at the click.
void ViewCoinMultiplier::OnVideoCompleted(bool _IsCompleted) {
    m_VideoPending = false;
    if (!_IsCompleted) return;
    GameScript* game = GameScript::Instance();
    if (CurrencyHelper* currency = game ? game->GetCurrencyHelper() : nullptr)
        currency->AddReward(RewardValue(), &GetTransform());
    else
        engine::Log::Error("Coin multiplier: no currency helper, the {} coins earned are not added", RewardValue());
    // The coins are already paid at this point. With gradual unlocks and a listener, the listener
    // takes over and the refresh, the hiding and the timed exit below are skipped.
    if (ABTestLoader::Currency().UseGradualUnlocks && !CollectedBonusCoins.Empty()) {
        CollectedBonusCoins.Raise();
        return;
    }
    Refresh();
    // Must follow Refresh, which restores the group's default look and would make the button
    // visible and clickable again.
    HideGroup();
    // The reward is the screen's exit: Next and no-thanks do nothing more from here on.
    if (!TakeVictoryExit(*this, "the coin multiplier")) return;
    OstrelPackages::Tool::ExtendedAction::Delay(this, [] { VictoryPaths::Leave(); }, 1.0f).Begin();
}

// ---- Zone progress -----------------------------------------------------------------------------------------

void ProgressUnit::SetProgressTo(float _Progress01, float _Duration, std::function<void()> _EndCallBack) {
    // The old tween goes first, even when the fill is set at once; left running, it would write
    // over the new scale.
    m_Tween.Kill();
    engine::UiRect* visual = m_ProgressVisual.Get();
    if (!visual) {
        // Without a visual there is nothing to wait for, so the callback runs at once and whatever
        // the caller chained to it still happens.
        if (_EndCallBack) _EndCallBack();
        return;
    }
    engine::Transform& transform = visual->GetTransform();
    if (_Duration <= 0.0f) {
        engine::Vector3 scale = transform.LocalScale();
        scale.x = _Progress01;
        transform.SetLocalScale(scale);
        if (_EndCallBack) _EndCallBack();
        return;
    }
    m_Tween = engine::Tween::ScaleAxis(transform, engine::Axis::X, _Progress01, _Duration)
                  .SetEase(engine::Ease::InBack)
                  .SetTarget(this);
    if (_EndCallBack) m_Tween.OnComplete(std::move(_EndCallBack));
}

float ProgressUnit::Progress() const {
    const engine::UiRect* visual = m_ProgressVisual.Get();
    return visual ? visual->GetTransform().LocalScale().x : 0.0f;
}

int ZoningProgressSource::MaxProgress() { return BackgroundLoop::ZoningMaxProgress(); }

int ZoningProgressSource::Progress() {
    // The level index has already moved past the level just won; a zone is MaxProgress levels, as GameScript
    // groups them.
    LevelManagerScript* levels = LevelManagerScript::Instance();
    const int won = levels ? levels->CurrentLevelIndex() - 1 : 0;
    const int max = std::max(1, MaxProgress());
    // The second modulo keeps the result in 0..max-1 for negative input. With 5 levels to a zone,
    // level index 8 gives won 7 and 2 full cells; index 0 gives won -1, then -1 + 5, so 4.
    return ((won % max) + max) % max;
}

std::string ZoningProgressSource::CurrentPreview() { return {}; }
std::string ZoningProgressSource::NextPreview() { return {}; }

void ViewZoningProgress::Awake() {
    ViewComponent::Awake();
    // The template is switched off so that it does not show as an extra cell; GenerateProgressBar
    // switches each copy back on.
    if (engine::Object* cell = m_ProgressUnitTemplate.Get()) cell->SetActive(false);
    GenerateProgressBar(ZoningProgressSource::MaxProgress());
}

void ViewZoningProgress::GenerateProgressBar(int _NbStep) {
    // Clearing comes first, so a repeated call replaces the cells and does not append to them. It
    // also means that a missing template or container leaves the bar empty.
    ClearProgressBar();
    engine::Object* cell = m_ProgressUnitTemplate.Get();
    engine::Object* container = m_ProgressContainer.Get();
    if (!cell || !container) {
        if (_NbStep > 0) engine::Log::Error("'{}' has no cell template or container: no zone cells", GetObject().Name());
        return;
    }
    // A negative step count cast straight to size_t would become a huge reservation.
    m_ProgressUnits.reserve(static_cast<size_t>(std::max(0, _NbStep)));
    for (int i = 0; i < _NbStep; ++i) {
        engine::Object* copy = engine::Instantiate(*cell, &container->GetTransform());
        if (!copy) continue;
        copy->SetActive(true);
        if (ProgressUnit* unit = copy->GetComponent<ProgressUnit>()) m_ProgressUnits.emplace_back(unit);
    }
}

// Destroys the cell objects as well as forgetting them; a cell that is already gone resolves to
// null and is skipped.
void ViewZoningProgress::ClearProgressBar() {
    for (const engine::Handle<ProgressUnit>& unit : m_ProgressUnits)
        if (ProgressUnit* cell = unit.Get()) engine::Destroy(&cell->GetObject());
    m_ProgressUnits.clear();
}

// With 5 cells and progress 2, cells 0 and 1 are set full, cell 2 runs from 0 to 1, and cells 3
// and 4 are emptied. Progress at or beyond the cell count fills them all with no animation, and a
// negative one empties them all.
void ViewZoningProgress::SetProgress(int _Progress) {
    auto preview = [](engine::UiImage* image, const std::string& sprite) {
        if (image && !sprite.empty()) image->SetSprite(engine::Resources::Load<engine::Sprite>(sprite));
    };
    preview(m_CurrentPreview.Get(), ZoningProgressSource::CurrentPreview());
    preview(m_NextPreview.Get(), ZoningProgressSource::NextPreview());
    for (size_t i = 0; i < m_ProgressUnits.size(); ++i) {
        ProgressUnit* unit = m_ProgressUnits[i].Get();
        if (!unit) continue;
        const int index = static_cast<int>(i);
        if (index < _Progress) {
            unit->SetProgressTo(1.0f, 0.0f);
            continue;
        }
        // Emptied before the animated call, so a cell left full by an earlier run has something to
        // fill.
        unit->SetProgressTo(0.0f, 0.0f);
        if (index == _Progress) unit->SetProgressTo(1.0f, c_FillDuration);
    }
}

// ---- Ways on -----------------------------------------------------------------------------------------------

void ViewNextButton::OnClick() {
    // Taken before the interstitial starts, so a second click while it is on screen cannot start
    // another way out.
    if (!TakeVictoryExit(*this, "Next")) return;
    // The trigger is asked only when the switch is on. Leaving then waits for the interstitial's
    // callback; otherwise it happens immediately, so each click takes one of the two routes.
    if (ABTestLoader::General().ShowAfterCompleteScreen && ABTestLoader::SecondFS().ShouldTrigger()) {
        AdsWrapper::ShowInterstitial([] { VictoryPaths::Leave(); }, false, AnalyticsController::AfterResults,
                                     AdsWrapper::s_GlobalCondition);
        return;
    }
    VictoryPaths::Leave();
}

// The strings are the names the registry knows these types by, so renaming a class does not rename
// its entry. ViewNextNoThanks needs its own entry although it adds nothing to ViewNextButton.
void RegisterVictoryComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ViewCoinsCollected>("ViewCoinsCollected");
    ComponentRegistry::Register<ViewCoinMultiplier>("ViewCoinMultiplier");
    ComponentRegistry::Register<ProgressUnit>("ProgressUnit");
    ComponentRegistry::Register<ViewZoningProgress>("ViewZoningProgress");
    ComponentRegistry::Register<ViewNextButton>("ViewNextButton");
    ComponentRegistry::Register<ViewNextNoThanks>("ViewNextNoThanks");
}
