/*
 * Shows how far the unlock-skin mission has come and, once it is full, offers the skin for a
 * rewarded video. UnlockSkinView passes each mission update to the progress widget, whose tween
 * calls back into OnMissionComplete at full progress, and that swaps the bar for the pop-up. The
 * pop-up keeps the skin in m_Collectible until a video has been watched or the pop-up is closed.
 * The tween and video callbacks hold handles instead of bare `this` pointers, so one that fires
 * after its widget is gone does nothing.
 */
#include "game/screens/UnlockSkinView.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Score/Constant.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/meta_packages/Collectibles/Collectible.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/progression/SkinHelper.h"
#include "game/progression/UnlockSkinMission.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <cmath>
#include <string>

namespace {

// Rounds to the nearest whole percent: 2/3 becomes "67%", where plain truncation would give "66%".
std::string PercentText(float _Share) { return std::to_string(std::lround(_Share * 100.0f)) + "%"; }

void SetActive(engine::Component* _Widget, bool _Active) {
    // Accepts a null widget, and calls SetActive() only when the object's own flag would change.
    if (_Widget && _Widget->GetObject().ActiveSelf() != _Active) _Widget->GetObject().SetActive(_Active);
}

}  // namespace

// ---- Progress ----

void ViewUnlockSkinProgress::Show(float _Value) {
    if (engine::UiImage* fill = m_PreviewProgress.Get()) fill->SetFillAmount(_Value);
    if (engine::UiText* text = m_ProgressText.Get()) text->SetText(PercentText(_Value));
}

void ViewUnlockSkinProgress::Refresh(float _Progress, ICollectible& _Skin, std::function<void()> _OnComplete) {
    ShowGroupByDefault();
    for (const auto* image : {&m_PreviewProgress, &m_PreviewBackground})
        if (engine::UiImage* shown = image->Get()) shown->SetSprite(_Skin.Icon());
    // The bar starts one mission step back, so the player sees the step just earned. If the goal
    // were 5, a progress of 0.6 would run from 0.4 to 0.6, and the first step from 0 to 0.2. Zero
    // progress starts at 0, not below it.
    const float start = _Progress > 0.0f ? _Progress - 1.0f / static_cast<float>(UnlockSkinMission::Goal) : 0.0f;
    // The fill starts where the label does, so the end value never flashes before the tween.
    Show(start);
    // An update can arrive while the last fill is still running; without this, two tweens would
    // write to the same bar and label.
    m_Tween.Kill();
    engine::Handle<ViewUnlockSkinProgress> self(this);
    m_Tween = engine::Tween::Value<float>(start, _Progress, c_FillDuration, [self](const float& value) {
                  if (ViewUnlockSkinProgress* widget = self.Get()) widget->Show(value);
              }).SetTarget(this);
    m_Tween.OnComplete([self, _Progress, done = std::move(_OnComplete)] {
        // Partial progress ends here quietly; the completion callback runs only for a full bar on
        // a widget that still exists.
        if (self.Get() && _Progress >= 1.0f && done) done();
    });
}

// ---- Pop-up ----

void ViewUnlockSkinPopUp::Awake() {
    ViewComponent::Awake();
    if (engine::UiButton* button = m_WatchButton.Get()) button->OnClick.Add<&ViewUnlockSkinPopUp::WatchRV>(this);
    if (engine::UiButton* button = m_CloseButton.Get()) button->OnClick.Add<&ViewUnlockSkinPopUp::ClosePopUp>(this);
}

void ViewUnlockSkinPopUp::OnDestroy() {
    if (engine::UiButton* button = m_WatchButton.Get()) button->OnClick.Remove<&ViewUnlockSkinPopUp::WatchRV>(this);
    if (engine::UiButton* button = m_CloseButton.Get()) button->OnClick.Remove<&ViewUnlockSkinPopUp::ClosePopUp>(this);
}

void ViewUnlockSkinPopUp::Refresh(ICollectible& _Skin) {
    if (engine::UiImage* preview = m_Preview.Get()) preview->SetSprite(_Skin.Icon());
    // Only the address is kept, so the skin must outlive the pop-up's use of it.
    m_Collectible = &_Skin;
}

void ViewUnlockSkinPopUp::WatchRV() {
    // Further presses are ignored while a video is pending, and also when there is no skin to
    // give.
    if (m_VideoPending || !m_Collectible) return;
    if (!OstrelVeyra::IsRewardedVideoAvailable()) {
        OstrelPackages::Tool::ToastManager::NewToast(c_VideoNotReady);
        return;
    }
    // Set before the call, because a callback that came back from inside it would clear the flag
    // first, and setting it afterwards would block the button for good.
    m_VideoPending = true;
    engine::Handle<ViewUnlockSkinPopUp> self(this);
    OstrelVeyra::ShowRewardedVideo(
        [self](bool watched) {
            if (ViewUnlockSkinPopUp* popUp = self.Get()) popUp->OnVideoCompleted(watched);
        },
        "");
}

void ViewUnlockSkinPopUp::OnVideoCompleted(bool _Watched) {
    m_VideoPending = false;
    // A video that was not watched to the end leaves the pop-up open and the skin in place, so the
    // player can try again.
    if (!_Watched || !m_Collectible) return;
    GameScript* game = GameScript::Instance();
    SkinHelper* skins = game ? game->GetSkinHelper() : nullptr;
    if (!skins || !skins->UnlockSkin(*m_Collectible, c_UnlockLocation, 0.0))
        engine::Log::Error("Unlock skin: '{}' could not be granted", m_Collectible->Name());
    m_Collectible = nullptr;
    HideGroup();
}

void ViewUnlockSkinPopUp::ClosePopUp() {
    // The skin is given up: the next mission draws anew.
    m_Collectible = nullptr;
    HideGroup();
}

// ---- The view ----

void UnlockSkinView::Awake() {
    ViewComponent::Awake();
    m_Progress = GetComponentInChildren<ViewUnlockSkinProgress>(true);
    m_PopUp = GetComponentInChildren<ViewUnlockSkinPopUp>(true);
    auto* missions = OstrelPackages::Tool::MissionManager::Instance();
    m_Mission = missions ? missions->GetUnlockSkinMission() : nullptr;
    if (UnlockSkinMission* mission = m_Mission.Get())
        mission->OnMissionProgress.Add<&UnlockSkinView::OnMissionProgress>(this);
    else
        engine::Log::Info("UnlockSkinView: no unlock-skin mission in the scene; the view stays hidden");
}

void UnlockSkinView::Start() {
    // The widgets wake after this view: they are hidden once they have taken their defaults, unless this
    // screen's first win has already shown one.
    if (!m_Updated) Init();
}

void UnlockSkinView::OnDestroy() {
    if (UnlockSkinMission* mission = m_Mission.Get())
        mission->OnMissionProgress.Remove<&UnlockSkinView::OnMissionProgress>(this);
}

void UnlockSkinView::Init() {
    ShowGroupByDefault();
    // The cohort decides whether the widgets' objects are active, while their groups are hidden
    // separately below. Inside the cohort both are therefore active but unseen until a mission
    // update shows one.
    const bool inCohort = OstrelVeyra::GetPlayerCohort() == Constant::AB::c_InGameRVUnlockSkin;
    SetActive(m_Progress.Get(), inCohort);
    SetActive(m_PopUp.Get(), inCohort);
    if (ViewUnlockSkinProgress* progress = m_Progress.Get()) progress->HideGroup();
    if (ViewUnlockSkinPopUp* popUp = m_PopUp.Get()) popUp->HideGroup();
}

void UnlockSkinView::OnMissionProgress(float _Progress, ICollectible& _Skin) {
    m_Updated = true;
    // This event can come before Start(), so the cohort check and the hiding are done here too;
    // the progress group is then shown again on top of that clean state.
    Init();
    if (ViewUnlockSkinPopUp* popUp = m_PopUp.Get()) popUp->HideGroup();
    ViewUnlockSkinProgress* progress = m_Progress.Get();
    if (!progress) return;
    progress->ShowGroupByDefault();
    engine::Handle<UnlockSkinView> self(this);
    // The skin is captured by address and must stay alive until the fill has finished.
    progress->Refresh(_Progress, _Skin, [self, skin = &_Skin] {
        if (UnlockSkinView* view = self.Get()) view->OnMissionComplete(*skin);
    });
}

// Called when the fill tween ends on a full bar. If there is no pop-up, the progress is still
// hidden and no offer is made.
void UnlockSkinView::OnMissionComplete(ICollectible& _Skin) {
    ViewUnlockSkinPopUp* popUp = m_PopUp.Get();
    if (popUp) popUp->ShowGroupByDefault();
    if (ViewUnlockSkinProgress* progress = m_Progress.Get()) progress->HideGroup();
    if (popUp) popUp->Refresh(_Skin);
}

void RegisterUnlockSkinComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<UnlockSkinView>("UnlockSkinView");
    ComponentRegistry::Register<ViewUnlockSkinProgress>("ViewUnlockSkinProgress");
    ComponentRegistry::Register<ViewUnlockSkinPopUp>("ViewUnlockSkinPopUp");
    // These two button handlers are registered by name as well, so the strings must stay in step
    // with whatever looks them up.
    ComponentRegistry::RegisterMethod<&ViewUnlockSkinPopUp::WatchRV>("WatchRV");
    ComponentRegistry::RegisterMethod<&ViewUnlockSkinPopUp::ClosePopUp>("ClosePopUp");
}
