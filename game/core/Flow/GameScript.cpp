/*
 * Drives the game from start-up through menu, run and result. Waking checks that start-up was
 * passed and initialises the managers, Start opens the menu, and from then on OnGameStateChanged
 * reacts to the states, calling GameWon or RealGameOver to book a result. Two flags, m_WinBooked
 * and m_LossBooked, keep a result from being booked twice and are cleared again by state changes.
 * Coins earned by carving pass through SetCredits, which keeps the balance, the level's count, the
 * event and the stored setting in step.
 */
#include "game/core/Flow/GameScript.h"

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiButton.h"
#include "game/carving/ChiselScript.h"
#include "game/carving/FeverScript.h"
#include "game/core/Camera/CameraScript.h"
#include "game/core/Effects/FxManager.h"
#include "game/core/Effects/ThemeManagerScript.h"
#include "game/core/Effects/TimeManager.h"
#include "game/core/Effects/VibrationsScript.h"
#include "game/core/Flow/GameStateManager.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/MyLib.h"
#include "game/core/Score/MultiplicatorScript.h"
#include "game/core/Score/ScoreManager.h"
#include "game/core/Score/TrackerManager.h"
#include "game/core/StartUp/StartUpGuards.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/BalanceScript.h"
#include "game/course/FinishLineScript.h"
#include "game/course/PathObjectScript.h"
#include "game/course/PathScript.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/meta_packages/RVModules/RVModuleManager.h"
#include "game/progression/CurrencyHelper.h"
#include "game/progression/SkinHelper.h"
#include "game/progression/WOFManager.h"
#include "game/screens/MainMenuView.h"
#include "game/screens/UIManager.h"
#include "game/sdk_bridge/ABTestLoader.h"
#include "game/sdk_bridge/AnalyticsController.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

using engine::Vector3;

// Sums are made in 64 bits and narrowed here, so a huge value stops at the int limit instead of
// wrapping.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// How many marks of `step` units `mark` must be raised by until it is no longer below `total`; raises it.
int RaiseMark(float total, float& mark, float step) {
    if (!(total > mark)) return 0;
    // Rounding up pays a step as soon as it is begun. With total 2.5, mark 0 and step 1 the count
    // is 3 and the mark becomes 3, so nothing more is due until the total passes 3.
    const double count = std::ceil((static_cast<double>(total) - static_cast<double>(mark)) / step);
    mark = static_cast<float>(static_cast<double>(mark) + count * step);
    return static_cast<int>(std::min<double>(count, std::numeric_limits<int>::max()));
}

void SendLevelEvent(const EventProperties& properties) { OstrelVeyra::TrackCustomEvent("level", properties); }

}  // namespace

// ---- Start-up ----

void GameScript::AwakeSpecific() {
    // Comes first because it may set m_LeavingScene, which Start reads; the rest of the set-up
    // still runs in a scene that is being left.
    CheckStartUp();
    m_CurrencyHelper = GetComponent<CurrencyHelper>();
    m_SkinHelper = GetComponent<SkinHelper>();
    if (!m_CurrencyHelper) engine::Log::Error("GameScript has no CurrencyHelper on its object: coins cannot change");
    using OstrelPackages::Tool::MissionManager;
    // A mission manager made after this controller (another scene, or added in code) pays out as well.
    m_MissionManagerAwake =
        MissionManager::OnManagerAwake.Connect([this](MissionManager& missions) { ConnectRewards(missions); }, this);
    // A manager that woke before this controller has already raised its event, so it is connected
    // directly. ConnectRewards ignores a manager it already knows.
    if (MissionManager* missions = MissionManager::Instance()) ConnectRewards(*missions);
    InitManagers();
}

void GameScript::ConnectRewards(OstrelPackages::Tool::MissionManager& missions) {
    // Links to destroyed managers are dropped first, then the list is searched for this one. A
    // second connection to the same manager would pay each reward twice.
    std::erase_if(m_RewardLinks, [](const RewardLink& link) { return !link.Manager; });
    for (const RewardLink& link : m_RewardLinks)
        if (link.Manager.Refers(&missions)) return;
    engine::Connection connection = missions.OnRewardCollect.Connect(
        [this](const std::vector<OstrelPackages::Tool::Reward>& rewards, engine::Transform* origin) {
            // Looked up at payout time, not when connecting; without a helper the rewards are
            // skipped.
            CurrencyHelper* money = GetCurrencyHelper();
            if (!money) return;
            for (const auto& reward : rewards) money->AddReward(reward.value, origin);
        },
        this);
    m_RewardLinks.push_back({&missions, std::move(connection)});
}

void GameScript::CheckStartUp() {
    engine::World& world = GetWorld();
    // The SDK root is the sign that start-up was passed: when it is found there is nothing to
    // check.
    if (world.FindObject(OstrelVeyra::c_RootName)) return;
    // A forced start-up is the one guard that acts; this scene is left, so it starts nothing.
    const engine::Scene* own = GetObject().GetScene();
    ForcePreload::Act(world, own ? std::string_view(own->Name) : std::string_view());
    if (ForcePreload::Acted()) {
        m_LeavingScene = true;
        return;
    }
    const engine::Scene* scene = GetObject().GetScene();
    // Loading the first scene from the first scene would bring the game back to this same check,
    // so it carries on instead of looping.
    if (scene && scene->BuildIndex == 0) {
        engine::Log::Error("No SDK root '{}' and this scene is the first of the build list: carrying on without "
                           "start-up",
                           OstrelVeyra::c_RootName);
        return;
    }
    engine::Log::Warning("No SDK root '{}': the game did not pass through start-up; loading the first scene",
                         OstrelVeyra::c_RootName);
    m_LeavingScene = true;
    world.Scenes().LoadAsync(0);
}

// Runs while waking, before Start opens the menu: the menu picks a theme, and ThemeManagerScript
// must have recorded the original colours by then. A manager absent from the scene is skipped.
void GameScript::InitManagers() {
    if (auto* time = TimeManager::Instance()) time->Init();
    if (auto* background = BackgroundLoop::Instance()) background->Init();
    if (auto* levels = LevelManagerScript::Instance()) levels->Init();
    if (auto* themes = ThemeManagerScript::Instance()) themes->Init();
    if (auto* camera = CameraScript::Instance()) camera->Init();
    if (auto* ui = UIManager::Instance()) ui->Init();
    if (auto* fx = FxManager::Instance()) fx->Init();
    if (auto* tracker = TrackerManager::Instance()) tracker->Init();
}

void GameScript::OnEnable() {
    GameStateManager::OnGameStateChanged.Add<&GameScript::OnGameStateChanged>(this);
    FinishLineScript::OnFinishLine.Add<&GameScript::FinishLineMode>(this);
}

void GameScript::OnDisable() {
    GameStateManager::OnGameStateChanged.Remove<&GameScript::OnGameStateChanged>(this);
    FinishLineScript::OnFinishLine.Remove<&GameScript::FinishLineMode>(this);
}

void GameScript::OnDestroySpecific() {
    // Both kinds of handler capture this object, so their connections are released before it goes.
    m_MissionManagerAwake.Reset();
    m_RewardLinks.clear();
}

void GameScript::Start() {
    // No game is counted or reported in a scene that start-up is about to replace.
    if (m_LeavingScene) return;
    MainMenu();
    // On level 1 play begins at once, without waiting for a press in the menu.
    if (LevelIndex() == 1) {
        StartGame();
        if (FeverScript* fever = FeverScript::Instance()) fever->HideFever();
    }
    OstrelVeyra::ShowBanner();
}

int GameScript::LevelIndex() const { return LevelManagerScript::CurrentIndex(); }

bool GameScript::EnergyAllowsPlay() {
    const EnergyConfig& energy = ABTestLoader::Energy();
    // With the energy feature off, play is always allowed, whatever the energy count.
    return !energy.UseEnergy || energy.CurrentEnergy() > 0;
}

// ---- Settings ----

bool GameScript::Vibration() {
    const engine::SettingsStore& store = engine::Settings::Instance();
    // The stored setting wins over the field; the field answers only while nothing has been
    // stored.
    if (store.HasKey(c_VibrationKey)) m_Vibration = store.GetInt(c_VibrationKey) != 0;
    return m_Vibration;
}

void GameScript::SetVibration(bool value) {
    m_Vibration = value;
    // The event goes out before the store is written, so a listener takes the new value from its
    // argument, not from the settings.
    OnVibrationChanged.Raise(value);
    engine::Settings::Instance().SetInt(c_VibrationKey, value ? 1 : 0);
}

bool GameScript::Sound() {
    const engine::SettingsStore& store = engine::Settings::Instance();
    if (store.HasKey(c_SoundKey)) m_Sound = store.GetInt(c_SoundKey) != 0;
    return m_Sound;
}

void GameScript::SetSound(bool value) {
    m_Sound = value;
    engine::Settings::Instance().SetInt(c_SoundKey, value ? 1 : 0);
}

// ---- Money and keys ----

int GameScript::Credits() const {
    const CurrencyHelper* money = GetCurrencyHelper();
    return money ? money->CurrentMoney() : 0;
}

// Takes the wanted balance, not an amount, and applies the difference from the current one. A gain
// is multiplied by the wheel's coin multiplier when the wheel is in use; a loss is taken as it is.
// With 100 coins, a value of 150 and a multiplier of 2, the difference is 50, the target 200 and
// the change 100.
void GameScript::SetCredits(int value) {
    CurrencyHelper* money = GetCurrencyHelper();
    if (!money) {
        engine::Log::Error("Coins cannot change without a CurrencyHelper");
        return;
    }
    const int before = money->CurrentMoney();
    // A negative m_Credits has not been filled yet; filling it here means it holds the balance
    // even if the change below is refused.
    if (m_Credits < 0) m_Credits = before;
    const long long diff = static_cast<long long>(value) - before;
    long long target = value;
    if (diff > 0 && ABTestLoader::Wheel().UseWOF)
        if (const WOFManager* wheel = WOFManager::Instance()) target = before + diff * wheel->CoinMultiplier();
    const int change = ClampToInt(target - before);
    money->UpdateMoney(change);
    const int after = money->CurrentMoney();
    // A refusal shows as a balance that did not move. Returning here keeps the level's count, the
    // event and the stored value from recording coins that never arrived.
    if (change != 0 && after == before) {
        engine::Log::Warning("A change of {} coins was refused (the balance is {}): nothing changes", change, before);
        return;
    }
    // Counts the difference before the multiplier, and spending lowers it: a gain of 50 doubled to
    // 100 adds 50 here.
    CoinsCollectedInLevel = ClampToInt(CoinsCollectedInLevel + diff);
    m_Credits = std::max(0, after);
    OnCreditsChanged.Raise(m_Credits);
    engine::Settings::Instance().SetInt(c_CreditsKey, m_Credits);
}

void GameScript::SetKeyCollected(int value) {
    // Read before Set replaces it. The event is raised for an increase only, so the reset to 0 in
    // OpenChestRoom passes without one.
    const int previous = m_KeyCollected.Cached();
    const int stored = m_KeyCollected.Set(value);
    if (previous < value) OnKeyCollected.Raise(stored);
}

void GameScript::OpenChestRoom(std::function<void()> onPopUpClosed) {
    // The keys are spent before the room opens, and stay spent when there is no module manager.
    SetKeyCollected(0);
    if (RVModuleManager* modules = RVModuleManager::Instance()) {
        modules->DisplayRvModule(RVModule::CHEST_ROOM, std::move(onPopUpClosed));
        return;
    }
    engine::Log::Warning("No rewarded-video module manager: the chest room cannot open");
    // The caller may be waiting for the pop-up to close, so the callback runs even though nothing
    // opened.
    if (onPopUpClosed) onPopUpClosed();
}

// ---- Flow ----

Vector3 GameScript::InitCameraAngle() const {
    return LevelIndex() <= 7 ? Vector3(25.0f, -20.0f, 0.0f) : Vector3(25.0f, -15.0f, 0.0f);
}

void GameScript::MainMenu() {
    FinishMode = false;
    if (engine::Transform* camera = CameraScript::MainCameraTransform()) {
        engine::Transform* holder = camera->Parent();
        // The angle goes to the rig two levels above the camera and the distance to the camera
        // itself, so the two movements work on different transforms. Without a holder or rig the
        // turn is skipped.
        if (engine::Transform* rig = holder ? holder->Parent() : nullptr)
            MyLib::RotateObjet(*rig, InitCameraAngle(), nullptr, 1.0f, 0.0f);
        MyLib::MoveObject(*camera, Vector3(0.0f, 0.0f, -20.0f), holder, 1.0f, 0.0f);
    }
    if (auto* themes = ThemeManagerScript::Instance()) themes->ChangeTheme();
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) {
        chisel->ShowChisel(0.5f);
        chisel->StartInvincibility(1.0f);
    }
    if (auto* analytics = AnalyticsController::Instance()) {
        const EnergyConfig& energy = ABTestLoader::Energy();
        // Sends -1 when energy is off, which cannot be mistaken for an empty balance of 0.
        analytics->MainView(energy.UseEnergy ? energy.CurrentEnergy() : -1);
    }
    // IDLE is entered even when PLAY follows at once, because its handler clears m_WinBooked;
    // without that the next level's win would be taken as already booked.
    GameStateManager::Change(GameState::IDLE);
    // While m_SessionStart is set the menu waits for the player. Later returns to the menu go
    // straight into the next run if energy allows it.
    if (!m_SessionStart && EnergyAllowsPlay()) {
        GameStateManager::Change(GameState::PLAY);
        OstrelVeyra::OnGameStarted(std::to_string(LevelIndex()));
    }
    CoinsCollectedInLevel = 0;
    m_SessionStart = false;
}

void GameScript::StartGame() {
    // Without energy the state stays as it is and no start is reported; the menu shows its
    // no-energy notice instead.
    if (!EnergyAllowsPlay()) {
        UIManager* ui = UIManager::Instance();
        if (MainMenuView* menu = ui ? ui->GetView<MainMenuView>() : nullptr) menu->OpenNoEnergy();
        return;
    }
    GameStateManager::Change(GameState::PLAY);
    InitScore = ScoreManager::Current();
    const int level = LevelIndex();
    OstrelVeyra::OnGameStarted(std::to_string(level));
    if (auto* analytics = AnalyticsController::Instance()) analytics->SkinUsed();
    SendLevelEvent({{"levelStarted", level}});
    _didRevive = false;
}

void GameScript::OnGameStateChanged(GameState state) {
    // Every run start and every revive passes through PLAY.
    if (state == GameState::PLAY) m_LossBooked = false;
    if (state == GameState::IDLE) {
        m_WinBooked = false;
        // Cross promotion is shown in IDLE from level 2 on, and hidden in all other states.
        if (LevelIndex() < 2)
            OstrelVeyra::HideCrossPromo();
        else
            OstrelVeyra::ShowCrossPromo();
        return;
    }
    OstrelVeyra::HideCrossPromo();
    if (state == GameState::LOSE && !OstrelVeyra::IsRewardedVideoAvailable()) RealGameOver();
    if (state == GameState::WIN) GameWon();
}

void GameScript::GameWon() {
    // The balance and the WIN state both lead here; a level is won once.
    if (m_WinBooked) {
        engine::Log::Debug("This level's win is already booked");
        return;
    }
    m_WinBooked = true;
    // Read before the level index moves on, since the reports and the zone comparison below need
    // the level just won.
    const int level = LevelIndex();
    if (auto* analytics = AnalyticsController::Instance())
        analytics->OnGameFinished(true, static_cast<float>(ScoreManager::Current()));
    TrackerManager::LogRun();
    SendLevelEvent({{"levelFinished", level}, {"victory", 1}});

    LevelManagerScript* levels = LevelManagerScript::Instance();
    if (levels) levels->SetCurrentLevelIndex(level + 1);
    const BackgroundLoop* background = BackgroundLoop::Instance();
    if (!background) return;
    // The background's own rule: the zone changes after levels 5, 10... and never by level under the ladder.
    const ZoningData* zoneAfter = background->ZoneOfLevel(level + 1);
    // Zones are compared by address: the same ZoningData object means the same zone, and then no
    // unlock is reported.
    if (!zoneAfter || zoneAfter == background->ZoneOfLevel(level)) return;
    if (auto* analytics = AnalyticsController::Instance())
        analytics->MapUnlocked(zoneAfter->m_ZoneName, 0.0, "ProgressionUnlock");
}

void GameScript::RealGameOver() {
    // The LOSE state books the loss when no revive can be offered; the defeat screens' refuse and restart
    // paths and the shop's close button call here again: a run is lost once.
    if (m_LossBooked) {
        engine::Log::Debug("This run's loss is already booked");
        return;
    }
    m_LossBooked = true;
    const int score = ScoreManager::Current();
    if (auto* analytics = AnalyticsController::Instance()) analytics->OnGameFinished(false, static_cast<float>(score));
    TrackerManager::LogRun();
    SendLevelEvent({{"levelFinished", LevelIndex()}, {"victory", 0}});
    // An equal score writes nothing; the best is replaced only by a higher one.
    if (ScoreManager* scores = ScoreManager::Instance(); scores && score > scores->BestScore())
        scores->SetBestScore(score);
}

void GameScript::GameOver() {
    // If the LOSE state has already booked this loss, m_LossBooked turns the call into a no-op.
    // With a video available the loss stays open, as the player may still revive.
    if (!OstrelVeyra::IsRewardedVideoAvailable()) RealGameOver();
}

void GameScript::Revive() {
    if (ChiselScript* chisel = ChiselScript::CurrentChisel()) {
        chisel->ShowChisel(0.5f);
        chisel->StartInvincibility(3.0f);
    }
    // A run lost after the finish line gets a new finish line on the current path.
    if (FinishMode) {
        LevelManagerScript* levels = LevelManagerScript::Instance();
        if (PathScript* path = levels ? levels->CurrentPath.Get() : nullptr)
            path->AddFinishLine(ComingFrom::BOTTOM, 0.25f, 0.25f, 0.0f, 0.0f);
    }
    _didRevive = true;
    // Cleared before the event, so listeners see the revive flags in place and a second loss in
    // the same run can be booked.
    m_LossBooked = false;
    OnPlayerRevive.Raise();
}

void GameScript::FinishLineMode() {
    if (FeverScript* fever = FeverScript::Instance()) fever->HideFever();
    if (engine::Transform* camera = CameraScript::MainCameraTransform())
        MyLib::MoveObject(*camera, Vector3(0.0f, 0.0f, -30.0f), camera->Parent(), 1.0f, 0.0f);
    // Read by Revive, and cleared by the next MainMenu.
    FinishMode = true;
}

// Pays points for each begun unit of length, times the level and the multiplier. From zero, at
// level 3 with multiplier 2, three calls of 0.4 pay 6, 0 and 6: the totals 0.4 and 1.2 each begin
// a new unit, 0.8 does not.
void GameScript::AddPoints(float Lenght) {
    LenghtPoint += Lenght;
    const int steps = RaiseMark(LenghtPoint, PreviousLenghtPoint, 1.0f);
    if (steps <= 0) return;
    long long points = static_cast<long long>(steps) * LevelIndex() * MultiplicatorScript::Current();
    if (ABTestLoader::Wheel().UseWOF)
        if (const WOFManager* wheel = WOFManager::Instance()) points *= wheel->ScoreMultiplier();
    if (ScoreManager* scores = ScoreManager::Instance())
        scores->SetCurrentScore(ClampToInt(scores->CurrentScore() + points));
}

// Pays one coin for each begun 4 units: a length of 9 from zero gives 3 coins and moves the mark
// to 12. The wheel's multiplier is left to SetCredits, so it is not applied twice.
void GameScript::AddCoins(float Lenght) {
    LenghtCoin += Lenght;
    const int steps = RaiseMark(LenghtCoin, PreviousLenghtCoin, 4.0f);
    if (steps > 0) SetCredits(ClampToInt(static_cast<long long>(Credits()) + steps));
}

// InitScore is the score StartGame saw: 120 then and 200 now give 80.
int GameScript::GetLevelScore() const { return ScoreManager::Current() - InitScore; }

// ---- Claim button and caption of the end-of-level balance ----

void GameScript::ShowClaimButton(float Delay) {
    // The handle allows one button at a time, and without a template nothing is shown.
    if (CurrentClaimeButton || !ClaimButtonRef) return;
    engine::Object* button = ClaimButtonRef->Build(GetWorld(), &GetTransform());
    if (!button) return;
    CurrentClaimeButton = button;
    if (auto* click = button->GetComponentInChildren<engine::UiButton>(true))
        click->OnClick.Add<&GameScript::ClaimCoins>(this);
    MyLib::MoveObjectFrom(button->GetTransform(), Vector3(0.0f, 1000.0f, 0.0f), &GetTransform(), 0.15f, Delay);
    MyLib::StartSizeOscillations(button->GetTransform(), 1.0f, 0.04f, 0.0f);
}

void GameScript::HideClaimButton() {
    engine::Object* button = CurrentClaimeButton.Get();
    if (!button) return;
    MyLib::MoveObjectFrom(button->GetTransform(), Vector3(0.0f, -1000.0f, 0.0f), &GetTransform(), 0.15f, 0.0f);
    MyLib::StopSizeOscillations(button->GetTransform());
    // The delay outlasts the 0.15 s slide, so the button is not removed while still moving.
    // Resetting the handle right away lets ShowClaimButton build a new one meanwhile.
    GetWorld().Destroy(button, 2.0f);
    CurrentClaimeButton.Reset();
}

void GameScript::ClaimCoins() {
    BalanceScript* balance = CurrentBalance.Get();
    // Without a balance nothing is claimed and the button stays.
    if (!balance) return;
    balance->RecoverCoins();
    HideClaimButton();
    VibrationsScript::MediumImpact();
}

void GameScript::ShowGetGoldText(float Delay) {
    if (CurrentGetGoldText || !GetGoldTextRef) return;
    engine::Object* caption = GetGoldTextRef->Build(GetWorld(), &GetTransform());
    if (!caption) return;
    CurrentGetGoldText = caption;
    engine::Transform& transform = caption->GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() - Vector3(0.0f, 1000.0f, 0.0f));
    MyLib::MoveObjectFrom(transform, Vector3(0.0f, 1000.0f, 0.0f), &GetTransform(), 0.25f, Delay);
    MyLib::StartSizeOscillations(transform, 1.0f, 0.04f, 0.0f);
}

void GameScript::HideGetGoldText(float Delay) {
    engine::Object* caption = CurrentGetGoldText.Get();
    if (!caption) return;
    MyLib::MoveObjectFrom(caption->GetTransform(), Vector3(0.0f, -1000.0f, 0.0f), &GetTransform(), 0.25f, Delay);
    // Counted from now, so the wait before the slide is included: with a Delay of 0.5 the slide
    // ends at 0.75 s and the caption goes at 1.5 s.
    GetWorld().Destroy(caption, Delay + 1.0f);
    CurrentGetGoldText.Reset();
}

void GameScript::DisableObstacle(PathScript* Path) {
    if (!Path) return;
    // Switches off the obstacle components, not their objects, which stay in the scene.
    for (PathObjectScript* obstacle : Path->GetObject().GetComponentsInChildren<PathObjectScript>(true))
        obstacle->SetEnabled(false);
}

#ifdef SHAVINGS_DEBUG_BUILD
// Goes through SetCredits, so an active wheel multiplies the 500 added here, but not the 500
// removed below.
void GameScript::CALLBACK_Add500Coins() { SetCredits(Credits() + 500); }
void GameScript::CALLBACK_Remove500Coins() { SetCredits(Credits() - 500); }
void GameScript::CALLBACK_UseEnergy() { ABTestLoader::Energy().RemoveEnergy(); }
void GameScript::CALLBACK_AddEnergy() { ABTestLoader::Energy().AddEnergy(); }
#endif
