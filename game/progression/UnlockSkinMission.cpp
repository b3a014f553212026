/*
 * Counts won levels toward a skin the player does not own, driven by two game states. PLAY
 * restores or draws the reward and decides whether the run counts; WIN adds a step, or sets the
 * count back to 0 when the run is not active. The reward id and the count are kept both in the
 * settings and in members, so a mission outlasts the session. PLAY has to come before WIN, because
 * both mission events are raised only with a current reward.
 */
#include "game/progression/UnlockSkinMission.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Score/Constant.h"
#include "game/meta_packages/Collectibles/Collectible.h"
#include "game/progression/SkinHelper.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>

namespace {

bool InCohort() { return OstrelVeyra::GetPlayerCohort() == Constant::AB::c_InGameRVUnlockSkin; }

}  // namespace

void UnlockSkinMission::Start() {
    if (!InCohort()) return;
    GameStateManager::OnGameStateChanged.Add<&UnlockSkinMission::OnGameStateChanged>(this);
    m_Listening = true;
}

void UnlockSkinMission::OnDestroy() {
    // Only a listener added in Start is removed; outside the cohort there is none.
    if (!m_Listening) return;
    m_Listening = false;
    GameStateManager::OnGameStateChanged.Remove<&UnlockSkinMission::OnGameStateChanged>(this);
}

void UnlockSkinMission::OnGameStateChanged(GameState _State) {
    if (_State == GameState::PLAY) {
        Init();
    } else if (_State == GameState::WIN) {
        SetProgress(IsActive ? Progress() + 1 : 0);
    }
}

void UnlockSkinMission::Init() {
    const GameScript* game = GameScript::Instance();
    const SkinHelper* skins = game ? game->GetSkinHelper() : nullptr;
    // Without a game or a skin helper the list is empty, which makes the run inactive.
    Init(skins ? skins->GetNotOwnedSkins() : std::vector<ICollectible*>{});
}

void UnlockSkinMission::Init(const std::vector<ICollectible*>& _NotOwnedSkins) {
    ICollectible* reward = nullptr;
    const bool found = TryGetReward(reward, _NotOwnedSkins);
    m_CurrentReward = found ? reward : nullptr;
    IsActive = found && InCohort();
}

bool UnlockSkinMission::TryGetReward(ICollectible*& _Reward, const std::vector<ICollectible*>& _Skins) {
    _Reward = nullptr;
    // An empty list leaves the saved id alone: the key is deleted only further down, when there
    // was a list but no reward came out of it.
    if (_Skins.empty()) return false;
    engine::SettingsStore& settings = engine::Settings::Instance();
    if (MissionInProgress()) {
        const int saved = RewardId();
        auto match = std::find_if(_Skins.begin(), _Skins.end(),
                                  [saved](const ICollectible* skin) { return skin && skin->Id() == saved; });
        if (match != _Skins.end()) _Reward = *match;
    } else {
        _Reward = _Skins[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_Skins.size())))];
    }
    if (!_Reward) {
        // Logged before the key is deleted, because RewardId reads the saved id through that key.
        engine::Log::Info("Unlock skin: the reward {} is owned by now; a new one is drawn at the next run", RewardId());
        settings.DeleteKey(c_RewardIdKey);
        return false;
    }
    m_RewardId = std::max(0, _Reward->Id());
    settings.SetInt(c_RewardIdKey, m_RewardId);
    return true;
}

int UnlockSkinMission::Progress() {
    const engine::SettingsStore& settings = engine::Settings::Instance();
    // -1 means not read yet. With no saved count the member stays -1 and the result is 0.
    if (m_UnlockSkinProgress < 0 && settings.HasKey(c_UnlockSkinProgressKey))
        m_UnlockSkinProgress = settings.GetInt(c_UnlockSkinProgressKey, 0);
    return std::max(0, m_UnlockSkinProgress);
}

float UnlockSkinMission::GetProgressPercent() {
    return std::clamp(static_cast<float>(Progress()) / static_cast<float>(Goal), 0.0f, 1.0f);
}

void UnlockSkinMission::StoreProgress(int _Value) {
    m_UnlockSkinProgress = std::max(0, _Value);
    engine::Settings::Instance().SetInt(c_UnlockSkinProgressKey, m_UnlockSkinProgress);
}

void UnlockSkinMission::SetProgress(int _Value) {
    // Set before the event so that GetProgressPercent already sees the new count. With 5 wins
    // saved, the next WIN makes 6: the event carries 1.0, 6 is stored, and OnMissionCompleted then
    // stores 0.
    m_UnlockSkinProgress = std::max(0, _Value);
    if (m_CurrentReward) OnMissionProgress.Raise(GetProgressPercent(), *m_CurrentReward);
    StoreProgress(m_UnlockSkinProgress);
    if (Progress() >= Goal) OnMissionCompleted();
}

void UnlockSkinMission::OnMissionCompleted() {
    StoreProgress(0);
    // Without this key MissionInProgress is false, so the next PLAY draws a new skin.
    // m_CurrentReward still points to the won one for the event below.
    engine::Settings::Instance().DeleteKey(c_RewardIdKey);
    if (m_CurrentReward) OnMissionComplete.Raise(*m_CurrentReward);
}

int UnlockSkinMission::RewardId() const {
    const engine::SettingsStore& settings = engine::Settings::Instance();
    return settings.HasKey(c_RewardIdKey) ? settings.GetInt(c_RewardIdKey, m_RewardId) : m_RewardId;
}

bool UnlockSkinMission::MissionInProgress() const { return engine::Settings::Instance().HasKey(c_RewardIdKey); }
