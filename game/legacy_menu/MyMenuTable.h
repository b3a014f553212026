#pragma once
// The legacy menu's elements and states, and which elements each state shows: the table the state changes run
// through, kept as data so that it reads (and is checked) as designers wrote it.

#include <array>
#include <cstddef>
#include <string_view>

enum class MenuElement : int {
    Title,
    ProgressBar,
    OptionButton,
    ButtonBar,
    Credits,
    Score,
    BestScore,
    GameOverMessage,
    GameWonMessage,
    RestartButton,
    NextLevelButton,
    ProgressGraph,
    Background,
    BackgroundButton,
};
inline constexpr size_t c_MenuElementCount = 14;

enum class MenuState : int { MainMenu, GameMenu, GameOverMenu, GameWonMenu };
inline constexpr size_t c_MenuStateCount = 4;

// The element's name: its template's under "MyMenu/Templates/" and the name of the copy on screen.
inline constexpr std::array<std::string_view, c_MenuElementCount> c_MenuElementNames = {
    "Title",          "ProgressBar",    "OptionButton",    "ButtonBar",     "Credits",
    "Score",          "BestScore",      "GameOverMessage", "GameWonMessage", "RestartButton",
    "NextLevelButton", "ProgressGraph", "Background",      "BackgroundButton"};

// 'S' shows the element in the state, 'H' hides it; rows in element order, columns in state order.
inline constexpr std::array<std::array<char, c_MenuStateCount>, c_MenuElementCount> c_MenuStateTable = {{
    {'S', 'H', 'H', 'H'},  // Title
    {'H', 'S', 'H', 'H'},  // ProgressBar
    {'S', 'H', 'H', 'H'},  // OptionButton
    {'H', 'H', 'H', 'H'},  // ButtonBar
    {'S', 'S', 'H', 'H'},  // Credits
    {'S', 'S', 'S', 'S'},  // Score
    {'S', 'H', 'S', 'S'},  // BestScore
    {'H', 'H', 'S', 'H'},  // GameOverMessage
    {'H', 'H', 'H', 'S'},  // GameWonMessage
    {'H', 'H', 'S', 'H'},  // RestartButton
    {'H', 'H', 'H', 'S'},  // NextLevelButton
    {'H', 'H', 'S', 'S'},  // ProgressGraph
    {'H', 'H', 'S', 'S'},  // Background
    {'S', 'H', 'S', 'S'},  // BackgroundButton
}};

inline constexpr bool MenuShows(MenuElement element, MenuState state) {
    return c_MenuStateTable[static_cast<size_t>(element)][static_cast<size_t>(state)] == 'S';
}

// The sprites loaded from "MyMenu/Sprites/" followed by the name.
enum class MenuSprite : int {
    Option,
    Return,
    VibrationsON,
    VibrationsOFF,
    SoundsON,
    SoundsOFF,
    HighPerformancesON,
    HighPerformancesOFF,
    GDPR,
    Exit,
    RestartButton,
    NextLevelButton,
};
inline constexpr size_t c_MenuSpriteCount = 12;
inline constexpr std::array<std::string_view, c_MenuSpriteCount> c_MenuSpriteNames = {
    "Option_Sprite",   "Return_Sprite",          "VibrationsON_Sprite",       "VibrationsOFF_Sprite",
    "SoundsON_Sprite", "SoundsOFF_Sprite",       "HighPerformancesON_Sprite", "HighPerformancesOFF_Sprite",
    "GDPR_Sprite",     "Exit_Sprite",            "RestartButton_Sprite",      "NextLevelButton_Sprite"};
