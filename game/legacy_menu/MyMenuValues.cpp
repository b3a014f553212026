// The legacy menu's values, stored settings and actions.
#include "game/legacy_menu/MyMenu.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UiText.h"
#include "game/core/Helpers/MyLib.h"
#include "game/legacy_menu/ButtonScript.h"
#include "game/legacy_menu/ProgressBarScript.h"
#include "game/screens/GraphScript.h"
#include "game/sdk_bridge/AdsWrapper.h"
#include "game/sdk_bridge/OstrelVeyra.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

engine::SettingsStore& Store() { return engine::Settings::Instance(); }

}  // namespace

void MyMenu::ReadStoredValues() {
    // A key of another type reads as missing (0), so a garbled value falls back to the first launch's defaults.
    if (Store().GetInt(c_LevelKey) == 0) Store().SetInt(c_LevelKey, 1);
    // The flag is written last and guards the three defaults, so later launches keep the player's
    // own choices.
    if (Store().GetInt(c_FirstLaunchKey) == 0) {
        Store().SetInt(c_VibrationsKey, 1);
        Store().SetInt(c_SoundsKey, 1);
        Store().SetInt(c_HighPerformanceKey, 0);
        Store().SetInt(c_FirstLaunchKey, 1);
    }
    // The fallbacks cover a key missing while the first-launch flag is already set: vibrations and
    // sounds then read as on, high performance as off.
    LevelValue = Store().GetInt(c_LevelKey, 1);
    CreditsValue = Store().GetInt(c_CreditsKey);
    VibrationsStatus = Store().GetInt(c_VibrationsKey, 1) != 0;
    SoundsStatus = Store().GetInt(c_SoundsKey, 1) != 0;
    HighPerformancesStatus = Store().GetInt(c_HighPerformanceKey) != 0;
}

std::string MyMenu::ScoreText(int score) { return MyLib::NormalizeNumber(score, 0, ".", " "); }

// The sprite tag goes on the side the label asks for: 25 credits give "<sprite=0>25" with left set
// and "25<sprite=0>" without.
std::string MyMenu::CreditsText(int credits, bool left) {
    return left ? fmt::format("<sprite=0>{}", credits) : fmt::format("{}<sprite=0>", credits);
}

// ---- Level ----

void MyMenu::SetLevel(int NewLevel) {
    LevelValue = NewLevel;
    // A stored 0 does not last: ReadStoredValues takes it for a missing level and turns it into 1.
    Store().SetInt(c_LevelKey, NewLevel);
    if (engine::UiText* label = m_LevelText.Get()) label->SetText(fmt::format("Level {}", NewLevel));
}

// ---- Score ----

int MyMenu::GetBestScore() const { return Store().GetInt(c_BestScoreKey); }

// Goes through SetScore so that the best score is kept up to date, then shakes the label.
// MyMenuGameLink calls SetScore directly, so scores that arrive by event do not shake it.
void MyMenu::AddToScore(int Value) {
    SetScore(ScoreValue + Value);
    if (OnScreen(MenuElement::Score) && Score.EnableShaking) ShakeScore();
}

void MyMenu::SetScore(int NewScore) {
    ScoreValue = NewScore;
    // Only a strictly higher score is a record: with a best of 120, a score of 120 changes
    // nothing, while 121 is stored and raises NewRecord. This function does not lower the flag
    // again when a lower score follows.
    if (GetBestScore() < ScoreValue) {
        Store().SetInt(c_BestScoreKey, ScoreValue);
        NewRecord = true;
    }
    RefreshScoreLabel();
}

void MyMenu::RefreshScoreLabel() {
    // With the element off screen only ScoreValue has changed, so the label needs another refresh
    // once it is shown.
    if (!OnScreen(MenuElement::Score)) return;
    if (engine::UiText* label = m_ScoreText.Get()) label->SetText(ScoreText(ScoreValue));
}

// Throws the label to a random offset and another scale, then sends it back to rest. The rest pose
// is worked out from the current state's settings and not read from the transform, so a shake that
// starts during another one does not take the displaced pose for the resting one.
void MyMenu::ShakeScore() {
    engine::Object* score = ElementObject(MenuElement::Score);
    if (!score) return;
    engine::Vector3 rest{0, 0, 0};
    engine::Vector3 restScale{0, 0, 0};
    if (m_HasState) {
        float position = 0.0f;
        float scale = 0.0f;
        switch (m_State) {
            case MenuState::MainMenu: position = Score.PositionMa, scale = Score.ScaleMa; break;
            case MenuState::GameMenu: position = Score.PositionGa, scale = Score.ScaleGa; break;
            case MenuState::GameOverMenu: position = Score.PositionGO, scale = Score.ScaleGO; break;
            case MenuState::GameWonMenu: position = Score.PositionGW, scale = Score.ScaleGW; break;
        }
        // The position setting is a fraction of half the menu's height: 0.5 in a menu 1000 high
        // puts the rest at y = 250.
        rest = {0, GetMenuHeight() * position * 0.5f, 0};
        restScale = {scale, scale, scale};
    }
    const float a = Score.AmplitudePos;
    engine::Transform& transform = score->GetTransform();
    // The jump is at most AmplitudePos along x and along y; z stays at its rest value.
    transform.SetLocalPosition(rest + engine::Vector3(engine::Random::Range(-a, a), engine::Random::Range(-a, a), 0));
    transform.SetLocalScale(restScale * Score.AmplitudeScale);
    MyLib::MoveObject(transform, rest, &GetTransform(), Score.SmoothTimePos, 0.0f);
    MyLib::ScaleObject(transform, restScale, Score.SmoothTimeScale, 0.0f);
}

// ---- Progression and credits ----

void MyMenu::SetProgression(float NewProgression) {
    // Clamped before it is kept, so 1.2 counts as 1. The value is kept even while the bar is off
    // screen, where the next line stops.
    ProgressionValue = std::clamp(NewProgression, 0.0f, 1.0f);
    if (!OnScreen(MenuElement::ProgressBar)) return;
    if (ProgressBarScript* bar = m_ProgressBarComponent.Get()) bar->SetProgression(ProgressionValue);
}

void MyMenu::SetCredits(int NewCredits) {
    CreditsValue = NewCredits;
    // Stored before the on-screen check in RefreshCreditsLabel, so the balance is saved even when
    // no label shows it.
    Store().SetInt(c_CreditsKey, NewCredits);
    RefreshCreditsLabel();
}

void MyMenu::RefreshCreditsLabel() {
    if (!OnScreen(MenuElement::Credits)) return;
    if (engine::UiText* label = m_CreditsText.Get()) label->SetText(CreditsText(CreditsValue, Credits.Left));
}

// ---- Score history and chart ----

void MyMenu::AddInScoreHistory(int Value) {
    // One entry dropped at most, as the live game does with the same list: a list stored under a larger cap
    // shrinks by one a game.
    std::vector<int> history = GetScoreHistory();
    history.push_back(Value);
    // New scores go to the back, so the one dropped is the oldest: with a cap of 3, the list 5, 8,
    // 2 followed by 9 becomes 8, 2, 9.
    if (static_cast<int>(history.size()) > ProgressGraph.NombreDePointsMax) history.erase(history.begin());
    MyLib::SetStoredList(c_ScoreHistoryKey, history);
}

std::vector<int> MyMenu::GetScoreHistory() const { return MyLib::GetStoredList(c_ScoreHistoryKey); }

void MyMenu::AddPointToGraph(const engine::Vector2& Point, const engine::Color& PointColor,
                             const engine::Color& LineColor, float SmoothTime, float Delay) {
    engine::Object* chart = ElementObject(MenuElement::ProgressGraph);
    if (!chart) return;
    // Each point gets a component of its own on the chart, so several points can wait out
    // different delays at once.
    chart->AddComponent<AddGraphPointWithDelay>().SetPoint(Point, PointColor, LineColor, SmoothTime, Delay);
}

// ---- Options ----

void MyMenu::SetVibrationsStatus(bool NewStatus) {
    Store().SetInt(c_VibrationsKey, NewStatus ? 1 : 0);
    VibrationsStatus = NewStatus;
}

void MyMenu::SetSoundsStatus(bool NewStatus) {
    Store().SetInt(c_SoundsKey, NewStatus ? 1 : 0);
    SoundsStatus = NewStatus;
}

void MyMenu::SetHighPerformancesStatus(bool NewStatus) {
    Store().SetInt(c_HighPerformanceKey, NewStatus ? 1 : 0);
    HighPerformancesStatus = NewStatus;
}

void MyMenu::ChangeVibrationsStatus() {
    // The status flips before the sprite is picked, so the button shows the new setting. The index
    // is fixed by position in m_BarButtons: 0 is vibrations, 1 sounds and 2 high performance.
    SetVibrationsStatus(!VibrationsStatus);
    if (ButtonScript* button = m_BarButtons[0].Get())
        button->ChangeSprite(GetSprite(VibrationsStatus ? MenuSprite::VibrationsON : MenuSprite::VibrationsOFF), false);
}

void MyMenu::ChangeSoundsStatus() {
    SetSoundsStatus(!SoundsStatus);
    if (ButtonScript* button = m_BarButtons[1].Get())
        button->ChangeSprite(GetSprite(SoundsStatus ? MenuSprite::SoundsON : MenuSprite::SoundsOFF), false);
}

void MyMenu::ChangeHighPerformancesStatus() {
    SetHighPerformancesStatus(!HighPerformancesStatus);
    if (ButtonScript* button = m_BarButtons[2].Get())
        button->ChangeSprite(
            GetSprite(HighPerformancesStatus ? MenuSprite::HighPerformancesON : MenuSprite::HighPerformancesOFF), false);
}

// ---- Actions ----

void MyMenu::OptionButtonClickedActions() {
    ButtonScript* option = m_OptionButton.Get();
    // Whether the button bar is on screen serves as the toggle's state; there is no separate flag
    // to keep in step.
    if (!OnScreen(MenuElement::ButtonBar)) {
        Show(MenuElement::ButtonBar, c_StateSmoothTime, 0.0f);
        Hide(MenuElement::ProgressBar, c_StateSmoothTime, 0.0f);
        Hide(MenuElement::Credits, c_StateSmoothTime, 0.0f);
        if (option) option->ChangeSprite(GetSprite(MenuSprite::Return), false);
        return;
    }
    // Closing brings back the credits but not the progress bar: the option button belongs to the
    // main menu state, where the table hides that bar.
    Show(MenuElement::Credits, c_StateSmoothTime, 0.0f);
    Hide(MenuElement::ButtonBar, c_StateSmoothTime, 0.0f);
    if (option) option->ChangeSprite(GetSprite(MenuSprite::Option), false);
}

void MyMenu::BackgroundButtonClickedActions() {
    // The table also shows this button in the game-over and game-won states, so the flag is what
    // keeps a tap there from raising the main menu's event.
    if (MainMenu) BackgroundButton.OnClickMainMenuEvent.Invoke();
}

void MyMenu::BackgroundButtonPointerDownActions() {
    if (MainMenu) BackgroundButton.OnPointerDownMainMenuEvent.Invoke();
}

void MyMenu::CALLBACK_GDPRButtonClicked() { OstrelVeyra::ShowGDPRSettings(); }

// Runs `then` as the continuation of the interstitial request. The callback holds a handle and not
// `this`, because the menu may be gone by the time it is called; it then does nothing.
void MyMenu::AskInterstitial(void (MyMenu::*then)()) {
    // Through the game's gate: its own condition, the SDK's pacing bypassed as everywhere in the game.
    AdsWrapper::ShowInterstitial(
        [self = engine::Handle<MyMenu>(this), then] {
            if (MyMenu* menu = self.Get()) (menu->*then)();
        },
        false, "", AdsWrapper::s_GlobalCondition);
}

// RestartGame reloads the scene itself, while the two FS actions leave what follows to the events
// set on their buttons.
void MyMenu::RestartGame() { AskInterstitial(&MyMenu::ReloadScene); }
void MyMenu::RestartButtonFS() { AskInterstitial(&MyMenu::RaiseRestartEvent); }
void MyMenu::NextLevelFS() { AskInterstitial(&MyMenu::RaiseNextLevelEvent); }
void MyMenu::RaiseRestartEvent() { RestartButton.ButtonClickedEvent.Invoke(); }
void MyMenu::RaiseNextLevelEvent() { NextLevelButton.ButtonClickedEvent.Invoke(); }

void MyMenu::ReloadScene() {
    const engine::Scene* scene = GetObject().GetScene();
    // An object outside a scene has no scene name to load again, so the request is dropped.
    if (!scene) return;
    GetWorld().Scenes().LoadAsync(scene->Name, engine::LoadMode::Single);
}

void MyMenu::ExitGame() { GetWorld().RequestQuit(); }
