#pragma once
// In the cohort "InGameRVUnlockSkin" every won level is a step toward a skin not owned yet; after six wins the
// victory screen offers it for a rewarded video. The skin is drawn at the first PLAY and kept (its id saved under
// "UnlockSkinRewardId") until won or owned otherwise; the wins counted are saved under "UnlockSkinProgress". It sits
// next to the missions' manager, which holds it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/Flow/GameState.h"

#include <string_view>
#include <vector>

namespace OstrelPackages::Meta::Collectibles {
class ICollectible;
}

class UnlockSkinMission : public engine::Component {
public:
    using ICollectible = OstrelPackages::Meta::Collectibles::ICollectible;

    static constexpr int Goal = 6;
    static constexpr std::string_view c_UnlockSkinProgressKey = "UnlockSkinProgress";
    static constexpr std::string_view c_RewardIdKey = "UnlockSkinRewardId";

    bool IsActive = false;
    // The reward skin, when the sixth win is counted.
    engine::Event<ICollectible&> OnMissionComplete;
    // The share of the goal reached (0 to 1) and the reward skin, whenever progress is counted. A run without a
    // reward skin raises nothing: there is nothing to show.
    engine::Event<float, ICollectible&> OnMissionProgress;

    // The reward of this run from the skins not owned.
    void Init();
    void Init(const std::vector<ICollectible*>& _NotOwnedSkins);
    // A skin of `_Skins`: the saved reward while a mission runs, else one at random (then saved). False, and the
    // saved reward forgotten, when the saved one is not in the list any more; false with an empty list.
    bool TryGetReward(ICollectible*& _Reward, const std::vector<ICollectible*>& _Skins);

    int Progress();
    void SetProgress(int _Value);
    float GetProgressPercent();
    int RewardId() const;
    bool MissionInProgress() const;
    ICollectible* CurrentReward() const { return m_CurrentReward; }

    void OnGameStateChanged(GameState _State);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnMissionCompleted();
    // Progress 0 stored, without a progress notice: the 100% just shown stays on screen.
    void StoreProgress(int _Value);

    int m_UnlockSkinProgress = -1;
    int m_RewardId = 0;
    ICollectible* m_CurrentReward = nullptr;
    bool m_Listening = false;
};
