#pragma once
// The mission list: one row per slot of the manager, made from the row template the first time the slot is shown
// and kept; row i shows slot i. Once every mission is collected the list gives way to the countdown, whose end
// replaces them all. Collects, claims and replacements asked by the rows go through the manager, which pays a
// mission once.

#include "engine/content/Template.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiButton.h"
#include "game/meta_packages/Missions/MissionItem.h"
#include "game/screens/ViewComponent.h"

#include <memory>
#include <vector>

class MissionCountDown;

namespace OstrelPackages::Tool {

class MissionItemDisplayer : public ViewComponent {
public:
    static constexpr const char* c_DefaultRowName = "MissionItem default name";

    std::shared_ptr<engine::Template> missionItemTemplate;
    engine::Handle<MissionManager> missionManager;
    engine::Handle<::MissionCountDown> m_CountDown;
    // The replace-all-for-a-video button (ResetAllMissionsWithRV).
    engine::Handle<engine::UiButton> m_ReplaceAllButton;

    const std::vector<engine::Handle<MissionItem>>& MissionItems() const { return missionItems; }
    MissionDisplayType CurrentDisplayType() const { return m_DisplayType; }

    virtual void Init();
    virtual void Display();
    virtual void Display(const MissionType& _missionType);
    virtual void Display(const std::shared_ptr<Mission>& _mission);
    virtual MissionItem* GetMissionItem(const std::shared_ptr<Mission>& _mission, int _missionIndex);
    MissionItem* GetMissionItem(const std::shared_ptr<Mission>& _mission);
    MissionItem* GetMissionItem(int _missionIndex);

    MissionDisplayType CheckDisplayType() const;
    void DisplayType(MissionDisplayType _Type);
    void UpdateMissionProgressView(const MissionProgression& _MissionProgression);

    void CollectRewards(MissionItem& _missionItem);
    void AskForNewMissionWithLevelUp(MissionItem& _missionItem);
    void AskForNewMission(MissionItem& _missionItem);
    void OnRvButtonClicked(const std::shared_ptr<Mission>& _MissionToClaim, MissionItem& _MissionItem);
    void ResetAllMissions();
    void ResetAllMissionsWithRV();
    void ResetAllMissions(bool _completed);

    template <class V>
    void Visit(V& v) {
        v.Field("missionItemTemplate", missionItemTemplate);
        v.Field("m_CountDown", m_CountDown);
        v.Field("m_ReplaceAllButton", m_ReplaceAllButton);
    }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The manager's notification: the mission is found in its slots.
    void OnMissionCreated(Mission& _mission);
    void ShowRow(int _missionIndex);
    int IndexOf(const MissionItem& _missionItem) const;
    // The manager's slot index of the mission; -1 when it holds it nowhere.
    int SlotOf(const Mission* _mission) const;
    void Claim(const std::shared_ptr<Mission>& _mission, MissionItem& _missionItem);

    std::vector<engine::Handle<MissionItem>> missionItems;
    MissionDisplayType m_DisplayType = MissionDisplayType::MISSION;
    bool m_Subscribed = false;
    bool m_VideoPending = false;
};

}  // namespace OstrelPackages::Tool
