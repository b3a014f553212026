/*
 * Passes four game values on to the MyMenu on the same object: score, level, credits and length
 * progress. Awake looks the menu up once, and the handlers do nothing while that handle is empty.
 * OnEnable and OnDisable add and remove the same four handlers, so the menu is fed only while this
 * component is enabled.
 */
#include "game/legacy_menu/MyMenuGameLink.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/core/Flow/GameScript.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Score/ScoreManager.h"
#include "game/legacy_menu/MyMenu.h"

void MyMenuGameLink::Awake() {
    m_Menu = GetComponent<MyMenu>();
    if (!m_Menu) engine::Log::Error("MyMenuGameLink on '{}' has no MyMenu beside it: it feeds nothing", GetObject().Name());
}

void MyMenuGameLink::OnEnable() {
    ScoreManager::OnScoreChanged.Add<&MyMenuGameLink::OnScoreChanged>(this);
    LevelManagerScript::OnLevelChanged.Add<&MyMenuGameLink::OnLevelChanged>(this);
    GameScript::OnCreditsChanged.Add<&MyMenuGameLink::OnCreditsChanged>(this);
    LevelManagerScript::OnLengthProgress.Add<&MyMenuGameLink::OnLengthProgress>(this);
}

void MyMenuGameLink::OnDisable() {
    // The events are static, so each Add in OnEnable needs its Remove here, or they would keep
    // calling a disabled link.
    ScoreManager::OnScoreChanged.Remove<&MyMenuGameLink::OnScoreChanged>(this);
    LevelManagerScript::OnLevelChanged.Remove<&MyMenuGameLink::OnLevelChanged>(this);
    GameScript::OnCreditsChanged.Remove<&MyMenuGameLink::OnCreditsChanged>(this);
    LevelManagerScript::OnLengthProgress.Remove<&MyMenuGameLink::OnLengthProgress>(this);
}

void MyMenuGameLink::OnScoreChanged(int score) {
    if (MyMenu* menu = m_Menu.Get()) menu->SetScore(score);
}

void MyMenuGameLink::OnLevelChanged(int level) {
    // SetLevel and SetCredits also write to the settings store, so these events change saved
    // values, not only labels.
    if (MyMenu* menu = m_Menu.Get()) menu->SetLevel(level);
}

void MyMenuGameLink::OnCreditsChanged(int credits) {
    if (MyMenu* menu = m_Menu.Get()) menu->SetCredits(credits);
}

void MyMenuGameLink::OnLengthProgress(float progress) {
    if (MyMenu* menu = m_Menu.Get()) menu->SetProgression(progress);
}
