#pragma once
// The game controller of the scene "Main": it starts the scene (checks that start-up ran, initialises the
// managers in order), keeps the player's sound and vibration settings, the coin balance as the game sees it
// and the chest-room keys, and carries out the flow: back to the menu, start a run, win, game over, revive,
// the finish stretch. Carved length turns into points and coins here, and the "level" analytics event goes out.
//
// Settings keys (integers): "VibrationsStatus", "SoundsStatus" (0 or 1), "Credits", "KeyCollected".

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/core/Flow/GameState.h"
#include "game/core/Flow/PersistedInt.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/course/BalanceScript.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/SkinHelper.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class Template;
class Transform;
}  // namespace engine

class PathScript;

namespace OstrelPackages::Tool {
class MissionManager;
}

class GameScript : public SingletonMB<GameScript> {
public:
    static constexpr std::string_view c_VibrationKey = "VibrationsStatus";
    static constexpr std::string_view c_SoundKey = "SoundsStatus";
    static constexpr std::string_view c_CreditsKey = "Credits";
    static constexpr std::string_view c_KeyCollectedKey = "KeyCollected";

    // The new stored balance.
    static inline engine::Event<int> OnCreditsChanged;
    // Money added (raised by CurrencyHelper).
    static inline engine::Event<int> OnCreditsAdded;
    static inline engine::Event<bool> OnVibrationChanged;
    static inline engine::Event<> OnPlayerRevive;
    // The new key count, when it grew.
    static inline engine::Event<int> OnKeyCollected;

    // Designer references.
    std::shared_ptr<engine::Template> ClaimButtonRef;
    std::shared_ptr<engine::Template> GetGoldTextRef;
    std::shared_ptr<engine::Sprite> LivesIcon;
    std::shared_ptr<engine::Sprite> EnergyIcon;

    // The end-of-level balance whose coins the claim button recovers.
    engine::Handle<BalanceScript> CurrentBalance;
    // From the finish line until the next menu.
    bool FinishMode = false;
    // Coins gained since the last menu (before any wheel multiplier).
    int CoinsCollectedInLevel = 0;
    // The score when StartGame last ran.
    int InitScore = 0;
    // Carved length summed for points and coins, and the last whole-unit and 4-unit marks reached. They run
    // for the whole process.
    float LenghtPoint = 0.0f;
    float PreviousLenghtPoint = 0.0f;
    float LenghtCoin = 0.0f;
    float PreviousLenghtCoin = 0.0f;
    engine::Handle<engine::Object> CurrentClaimeButton;
    engine::Handle<engine::Object> CurrentGetGoldText;

    CurrencyHelper* GetCurrencyHelper() const { return m_CurrencyHelper.Get(); }
    SkinHelper* GetSkinHelper() const { return m_SkinHelper.Get(); }

    bool Vibration();
    void SetVibration(bool value);
    bool Sound();
    void SetSound(bool value);

    // The money, as the currency helper holds it.
    int Credits() const;
    // Books value - money through the currency helper (a gain times the wheel's coin multiplier). A spend the
    // helper refuses (beyond the balance) changes nothing here either.
    void SetCredits(int value);

    int KeyCollected() { return m_KeyCollected.Get(); }
    void SetKeyCollected(int value);
    // Three keys or more.
    bool IsChestRoomUnlocked() { return KeyCollected() > 2; }
    // Spends the keys and shows the chest room; `onPopUpClosed` runs when it closes.
    void OpenChestRoom(std::function<void()> onPopUpClosed);
    bool DidRevive() const { return _didRevive; }

    void MainMenu();
    void StartGame();
    void GameWon();
    void RealGameOver();
    void GameOver();
    void Revive();
    void FinishLineMode();
    void AddPoints(float Lenght);
    void AddCoins(float Lenght);
    int GetLevelScore() const;
    engine::Vector3 InitCameraAngle() const;

    void ShowClaimButton(float Delay);
    void HideClaimButton();
    void ClaimCoins();
    void ShowGetGoldText(float Delay);
    void HideGetGoldText(float Delay);
    void DisableObstacle(PathScript* Path);

#ifdef SHAVINGS_DEBUG_BUILD
    // Developer buttons.
    void CALLBACK_Add500Coins();
    void CALLBACK_Remove500Coins();
    void CALLBACK_UseEnergy();
    void CALLBACK_AddEnergy();
#endif

    template <class V>
    void Visit(V& v) {
        v.Field("ClaimButtonRef", ClaimButtonRef);
        v.Field("GetGoldTextRef", GetGoldTextRef);
        v.Field("LivesIcon", LivesIcon);
        v.Field("EnergyIcon", EnergyIcon);
    }

protected:
    void AwakeSpecific() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroySpecific() override;

private:
    void CheckStartUp();
    // Books the rewards of `missions`' collected missions as money, once per manager.
    void ConnectRewards(OstrelPackages::Tool::MissionManager& missions);
    void InitManagers();
    void OnGameStateChanged(GameState state);
    // The level number as the level manager holds it.
    int LevelIndex() const;
    static bool EnergyAllowsPlay();

    engine::Handle<CurrencyHelper> m_CurrencyHelper;
    engine::Handle<SkinHelper> m_SkinHelper;
    bool m_Vibration = true;
    bool m_Sound = true;
    int m_Credits = -1;
    PersistedInt m_KeyCollected{c_KeyCollectedKey, 0};
    bool m_SessionStart = true;
    // Start-up will replace this scene: nothing starts.
    bool m_LeavingScene = false;
    bool _didRevive = false;
    // The book-keeping of a won level is done; cleared when the next level begins.
    bool m_WinBooked = false;
    // The book-keeping of this run's loss is done (the LOSE state and the defeat screens both lead there);
    // cleared when a run starts or is revived.
    bool m_LossBooked = false;
    // One link per mission manager, so each manager's rewards are booked once.
    struct RewardLink {
        engine::Handle<OstrelPackages::Tool::MissionManager> Manager;
        engine::Connection Connection;
    };
    std::vector<RewardLink> m_RewardLinks;
    engine::Connection m_MissionManagerAwake;
};
