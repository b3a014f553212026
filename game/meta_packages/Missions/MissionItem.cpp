/*
 * Shows one mission in a row and turns clicks, finished fills and expired timers into events for
 * its listeners. Display copies the mission's texts and dates into the row; the two timer checks
 * then work from those copies. UpdateProgressValue animates the bar and, once the goal is reached,
 * asks for the collect through the same event as the button. Replacing goes through ResetMission,
 * whether a watched video or the global timer asks for it, and the collect date decides which
 * event it raises. The row itself neither pays a reward nor picks a new mission.
 */
#include "game/meta_packages/Missions/MissionItem.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/foundation/Toast/ToastManager.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <fmt/format.h>

#include <cmath>

namespace OstrelPackages::Tool {

namespace {

constexpr int64_t c_TicksPerSecond = 10'000'000;

// Touches the object only when its state differs, so repeated refreshes do not switch it again.
void SetActive(const engine::Handle<engine::Object>& _Object, bool _Active) {
    if (engine::Object* object = _Object.Get(); object && object->ActiveSelf() != _Active) object->SetActive(_Active);
}

template <class T>
void SetButtonActive(const engine::Handle<T>& _Button, bool _Active) {
    if (T* button = _Button.Get(); button && button->GetObject().ActiveSelf() != _Active)
        button->GetObject().SetActive(_Active);
}

// Converting a float outside the int range is undefined, so the value is first held within
// 2,147,483,520, the largest float below 2^31. NaN and infinities give 0; 3.9 gives 3.
int WholePart(float _Value) {
    if (!std::isfinite(_Value)) return 0;
    return static_cast<int>(std::trunc(std::clamp(_Value, -2'147'483'520.0f, 2'147'483'520.0f)));
}

}  // namespace

bool AskMissionVideo(engine::Component& _Owner, bool& _Pending, std::function<void(bool)> _Done) {
    if (_Pending) return false;
    if (!OstrelVeyra::IsRewardedVideoAvailable()) {
        ToastManager::NewToast(c_MissionVideoNotReady);
        return false;
    }
    // Set before the request, so that a callback running at once can clear it; set afterwards, the
    // flag would stay true and block later requests.
    _Pending = true;
    OstrelVeyra::ShowRewardedVideo(
        [owner = engine::Handle<engine::Component>(&_Owner), pending = &_Pending, done = std::move(_Done)](bool watched) {
            // The flag lives inside the owner, so this test has to come before the write through
            // the pointer.
            if (!owner.Get()) return;
            *pending = false;
            // The flag is already down here, so the callback may ask for another video.
            done(watched);
        },
        "");
    return true;
}

std::string MissionItem::ProgressText(float _Value, float _Goal) {
    return fmt::format("{} / {}", WholePart(_Value), _Goal);
}

// Units get coarser as the wait grows: 50 hours read "2 days", 48 hours still "48 hours", 90
// minutes "1 hour" and 425 seconds "07:05". Fractions are cut, not rounded.
std::string MissionItem::WaitingText(int64_t _RemainingTicks) {
    const int64_t seconds = std::max<int64_t>(0, _RemainingTicks / c_TicksPerSecond);
    const int64_t totalHours = seconds / 3600;
    const int64_t totalMinutes = seconds / 60;
    if (totalHours > 48) return fmt::format("{} days", totalHours / 24);
    // The total, not the hours past whole days: 30 hours read "30 hours".
    if (totalHours >= 2) return fmt::format("{} hours", totalHours);
    if (totalMinutes > 60) return fmt::format("{} hour", totalHours);
    return fmt::format("{:02}:{:02}", totalMinutes % 60, seconds % 60);
}

void MissionItem::Awake() {
    ViewComponent::Awake();
    if (engine::UiButton* claim = m_RVClaimButton.Get()) claim->OnClick.Add<&MissionItem::OnRVClicked>(this);
    if (engine::UiButton* replace = m_RVReplaceButton.Get())
        replace->OnClick.Add<&MissionItem::SkipMissionWithRV>(this);
    if (engine::UiButton* collect = m_CollectButton.Get()) collect->OnClick.Add<&MissionItem::CollectRewards>(this);
}

void MissionItem::OnDestroy() {
    // Stops the fill before the row goes; its callbacks also check a handle to the row.
    m_ProgressTween.Kill();
    if (engine::UiButton* claim = m_RVClaimButton.Get()) claim->OnClick.Remove<&MissionItem::OnRVClicked>(this);
    if (engine::UiButton* replace = m_RVReplaceButton.Get())
        replace->OnClick.Remove<&MissionItem::SkipMissionWithRV>(this);
    if (engine::UiButton* collect = m_CollectButton.Get())
        collect->OnClick.Remove<&MissionItem::CollectRewards>(this);
}

// Looks the manager up again whenever the handle is empty, so a row may wake before the manager
// exists.
MissionManager* MissionItem::Manager() {
    if (!missionManager) missionManager = MissionManager::Instance();
    return missionManager.Get();
}

void MissionItem::Display(std::shared_ptr<Mission> _mission) {
    m_CurrentMission = std::move(_mission);
    // Called for its side effect of filling missionManager; the result is not needed here.
    Manager();
    // A fill still running belongs to what was shown before.
    m_ProgressTween.Kill();
    engine::UiText* description = missionDescription.Get();
    engine::UiText* rewardValue = missionRewardValue.Get();
    engine::UiImage* rewardSprite = missionRewardSprite.Get();
    const Mission* mission = m_CurrentMission.get();
    if (!mission) {
        if (description) description->SetText("");
        if (rewardValue) rewardValue->SetText("");
        if (rewardSprite) {
            rewardSprite->SetSprite(nullptr);
            rewardSprite->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        }
        // A creation date of 0 also switches off the global expiry check for an empty row.
        missionCollectDate = 0;
        missionCreationDate = 0;
        return;
    }
    if (description) description->SetText(mission->missionType ? mission->missionType->GetDescription() : "");
    // A mission drawn without a reward shows none.
    const Reward* reward = mission->rewards.empty() ? nullptr : &mission->rewards.front();
    if (rewardValue) rewardValue->SetText(reward ? std::to_string(reward->value) : "");
    if (rewardSprite) {
        const RewardType* type = reward ? reward->rewardType.get() : nullptr;
        rewardSprite->SetSprite(type ? type->sprite : nullptr);
        rewardSprite->SetColor(type ? type->spriteColor : engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    missionCollectDate = mission->collectDate;
    missionCreationDate = mission->creationDate;
    // A finished mission's bar stands full behind its done panel, even on a row that never showed it filling.
    SetFill(mission->currentValue, mission->valueGoal);
    SetProgressValue(mission->currentValue, mission->valueGoal, mission->IsCompleted);
}

void MissionItem::SetFill(float _Value, float _Goal) {
    // A goal of 0 is reached by anything: a full bar rather than a division by zero.
    if (engine::UiImage* fill = m_ProgressValueImage.Get()) fill->SetFillAmount(_Goal > 0.0f ? _Value / _Goal : 1.0f);
    if (engine::UiText* text = m_ProgressText.Get()) text->SetText(ProgressText(_Value, _Goal));
}

// Three states result. Unfinished: the claim button alone. Finished but not collected: the panel
// with its collect button. Collected: the panel with its mark. The collected part is read from the
// mission, not from the argument, because the bar can reach the goal before the mission is marked
// completed.
void MissionItem::ShowDone(bool _Complete) {
    SetActive(m_MissionDonePanel, _Complete);
    const bool collected = m_CurrentMission && m_CurrentMission->IsCompleted;
    SetButtonActive(m_CollectButton, _Complete && !collected);
    SetActive(m_CollectedMark, _Complete && collected);
    SetButtonActive(m_RVClaimButton, !_Complete);
}

// A finished mission leaves the bar as it stands, which is why Display fills it before calling
// this.
void MissionItem::SetProgressValue(float _CurrentValue, float _GoalValue, bool _Complete) {
    ShowDone(_Complete);
    if (_Complete) return;
    SetFill(_CurrentValue, _GoalValue);
}

void MissionItem::UpdateProgressValue(float _StartValue, float _EndValue, float _GoalValue,
                                      std::function<void()> _OnComplete) {
    m_ProgressTween.Kill();
    // Puts the bar at the start value at once rather than leaving the previous fill until the
    // tween's first step.
    SetFill(_StartValue, _GoalValue);
    engine::Handle<MissionItem> self(this);
    // Real time, like the end screen's other timings.
    m_ProgressTween = engine::Tween::Value<float>(_StartValue, _EndValue, c_ProgressDuration,
                                                  [self, _GoalValue](const float& value) {
                                                      if (MissionItem* row = self.Get()) row->SetFill(value, _GoalValue);
                                                  })
                          .SetTarget(this)
                          .SetUnscaled();
    m_ProgressTween.OnComplete([self, _EndValue, _GoalValue, done = std::move(_OnComplete)] {
        MissionItem* row = self.Get();
        // With a goal of 10, a fill from 3 to 7 stops at 0.7 and _OnComplete is not called. A fill
        // ending at 10 or more calls it, then shows the panel, then asks for the collect.
        if (!row || _GoalValue > _EndValue) return;
        if (done) done();
        row->ShowDone(true);
        row->CollectRewards();
    });
}

void MissionItem::CollectRewards() { OnMissionCollect.Raise(*this); }

// A collect date above 0 means the row is waiting after a collect: the reset then cuts that wait
// short and raises OnTimerEnd instead of OnMissionReset.
void MissionItem::ResetMission() {
    if (missionCollectDate > 0)
        StopTimer();
    else
        OnMissionReset.Raise(*this);
}

void MissionItem::StopTimer() {
    // Cleared before the event, so a listener that calls ResetMission gets the plain reset rather
    // than a second OnTimerEnd.
    missionCollectDate = 0;
    SetActive(timerBackground, false);
    OnTimerEnd.Raise(*this);
}

void MissionItem::SkipMissionWithRV() {
    // Capturing the bare this is enough, since AskMissionVideo drops the callback once the row is
    // gone.
    AskMissionVideo(*this, m_VideoPending, [this](bool watched) { ResetMission(watched); });
}

// A video that was not watched leaves the mission in place.
void MissionItem::ResetMission(bool _completed) {
    if (_completed) ResetMission();
}

void MissionItem::OnRVClicked() { OnRVButtonClicked.Raise(m_CurrentMission, *this); }

void MissionItem::VerifyGlobalTimerExpirationDate() {
    MissionManager* manager = Manager();
    const MissionSettings* settings = manager ? manager->missionSettings.get() : nullptr;
    if (missionCreationDate <= 0 || !settings || !settings->hasGlobalResetTimer) return;
    // Widened to 64 bits before multiplying: a timer of 86,400 seconds makes 864,000,000,000
    // ticks, far beyond 32 bits.
    const int64_t end = missionCreationDate + static_cast<int64_t>(settings->globalResetTimer) * c_TicksPerSecond;
    // Expires with one second or less left, the same threshold as the wait after a collect.
    if (end - MissionNow() <= c_TicksPerSecond) ResetMission();
}

void MissionItem::DisplayTimerAfterCollect() {
    MissionManager* manager = Manager();
    // Without a manager or settings the delay is 0, so the wait ends at the collect date itself.
    const int64_t delay = manager && manager->missionSettings ? manager->missionSettings->delayAfterCollect : 0;
    // With a delay of 3,600 seconds and a collect 600 seconds ago, 3,000 seconds remain and the
    // timer reads "50:00".
    const int64_t remaining = missionCollectDate + delay * c_TicksPerSecond - MissionNow();
    if (remaining <= c_TicksPerSecond) {
        StopTimer();
        return;
    }
    if (engine::UiText* text = timer.Get()) text->SetText(WaitingText(remaining));
}

}  // namespace OstrelPackages::Tool
