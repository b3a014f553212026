#pragma once
// One row of the mission list: the mission's description, its reward, a progress bar and, once the goal is
// reached, the done panel (a collect button until the mission is collected, then a "done" mark). For a rewarded
// video a row claims its mission without finishing it, or replaces it. The row only shows and asks: the list
// (MissionItemDisplayer) collects and replaces through the manager, so a mission is paid once whoever asks.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/meta_packages/Missions/MissionTypes.h"
#include "game/screens/ViewComponent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace OstrelPackages::Tool {

class MissionManager;

enum class MissionDisplayType : int32_t { MISSION = 0, COUNTDOWN = 1 };

// What every rewarded-video button of the missions shows when no video is loaded.
inline constexpr std::string_view c_MissionVideoNotReady = "Video not ready yet";

// Asks for a rewarded video with no placement tag, one at a time per `_Pending` flag of `_Owner`; with none loaded,
// shows the toast. `_Done` gets the outcome only while the owner lives. False when nothing was asked.
bool AskMissionVideo(engine::Component& _Owner, bool& _Pending, std::function<void(bool)> _Done);

class MissionItem : public ViewComponent {
public:
    using MissionItemEvent = engine::Event<MissionItem&>;
    static constexpr float c_ProgressDuration = 0.8f;

    engine::Handle<MissionManager> missionManager;
    engine::Handle<engine::UiText> missionDescription;
    engine::Handle<engine::UiText> missionRewardValue;
    engine::Handle<engine::UiImage> missionRewardSprite;
    engine::Handle<engine::Object> timerBackground;
    engine::Handle<engine::UiText> timer;
    MissionDate missionCollectDate = 0;
    MissionDate missionCreationDate = MissionNow();
    engine::Handle<engine::UiButton> m_RVClaimButton;
    // The replace-for-a-video button (SkipMissionWithRV) and the done panel's collect button (CollectRewards).
    engine::Handle<engine::UiButton> m_RVReplaceButton;
    engine::Handle<engine::UiButton> m_CollectButton;
    // Shown on the done panel once the mission is collected, in place of the collect button.
    engine::Handle<engine::Object> m_CollectedMark;
    MissionItemEvent OnTimerEnd;
    MissionItemEvent OnMissionReset;
    MissionItemEvent OnMissionCollect;
    engine::Event<const std::shared_ptr<Mission>&, MissionItem&> OnRVButtonClicked;
    engine::Handle<engine::UiImage> m_ProgressValueImage;
    engine::Handle<engine::UiText> m_ProgressText;
    engine::Handle<engine::Object> m_MissionDonePanel;
    std::shared_ptr<Mission> m_CurrentMission;

    virtual void Display(std::shared_ptr<Mission> _mission);
    virtual void CollectRewards();
    virtual void ResetMission();
    virtual void SkipMissionWithRV();
    virtual void ResetMission(bool _completed);
    virtual void VerifyGlobalTimerExpirationDate();
    virtual void DisplayTimerAfterCollect();

    void SetProgressValue(float _CurrentValue, float _GoalValue, bool _Complete);
    // Fills the bar from start to end in 0.8 s; reaching the goal shows the done panel and asks for the collect.
    void UpdateProgressValue(float _StartValue, float _EndValue, float _GoalValue, std::function<void()> _OnComplete);
    bool Animating() const { return m_ProgressTween.IsActive(); }
    void StopTimer();
    void OnRVClicked();

    // "3 / 10": the value cut to a whole number and the goal.
    static std::string ProgressText(float _Value, float _Goal);
    // The waiting timer after a collect: "3 days", "5 hours", "1 hour", "07:05".
    static std::string WaitingText(int64_t _RemainingTicks);

    template <class V>
    void Visit(V& v) {
        v.Field("missionDescription", missionDescription);
        v.Field("missionRewardValue", missionRewardValue);
        v.Field("missionRewardSprite", missionRewardSprite);
        v.Field("timerBackground", timerBackground);
        v.Field("timer", timer);
        v.Field("m_RVClaimButton", m_RVClaimButton);
        v.Field("m_RVReplaceButton", m_RVReplaceButton);
        v.Field("m_CollectButton", m_CollectButton);
        v.Field("m_CollectedMark", m_CollectedMark);
        v.Field("m_ProgressValueImage", m_ProgressValueImage);
        v.Field("m_ProgressText", m_ProgressText);
        v.Field("m_MissionDonePanel", m_MissionDonePanel);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetFill(float _Value, float _Goal);
    // The done panel and what sits on it, and the claim button, which a finished mission no longer offers.
    void ShowDone(bool _Complete);
    MissionManager* Manager();

    engine::Tween m_ProgressTween;
    bool m_VideoPending = false;
};

}  // namespace OstrelPackages::Tool
