/*
 * Turns the level number into a colour theme and applies it in two steps. ChangeTheme, NextTheme
 * and PreviousTheme store a handle in CurrentTheme, and Update calls RefreshTheme once that handle
 * differs from the last one it handled. Init has to run before the first refresh, because it
 * records the material colours that OnDestroySpecific puts back.
 */
#include "game/core/Effects/ThemeManagerScript.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "game/core/Flow/LevelManagerScript.h"
#include "game/core/Helpers/MyLib.h"

#include <chrono>

int ThemeManagerScript::ThemeIndexForLevel(int level, int count) {
    if (count <= 0) return 0;
    // Widening to 64 bits before the addition keeps the largest level from overflowing: level 5
    // seeds with 8.
    engine::Rng pick(static_cast<uint64_t>(static_cast<int64_t>(level) + 3));
    return pick.Range(0, count);
}

ColorTheme* ThemeManagerScript::ThemeAt(int index) const {
    if (index < 0 || index >= ThemeCount()) return nullptr;
    return ColorThemes[static_cast<size_t>(index)].Get();
}

void ThemeManagerScript::Init() {
    if (SawMaterial) InitSawColor = SawMaterial->GetColor();
    else engine::Log::Warning("ThemeManagerScript has no SawMaterial: themes leave the obstacles alone");
    if (BrickMaterial) InitBrickColor = BrickMaterial->GetColor(c_BrickColorProperty);
    else engine::Log::Warning("ThemeManagerScript has no BrickMaterial: themes leave the bricks alone");
    if (ColorThemes.empty()) engine::Log::Warning("ThemeManagerScript has no colour themes: the colours stay");
    // Until this is set the saved colours are still the default white, and OnDestroySpecific must
    // not write those into the shared materials.
    m_Initialised = true;
}

void ThemeManagerScript::ChangeTheme() {
    if (ColorThemes.empty()) return;
    ThemeID = ThemeIndexForLevel(LevelManagerScript::CurrentIndex(), ThemeCount());
    CurrentTheme = ThemeAt(ThemeID);
    if (!engine::Random::Repeatable())
        engine::Random::Seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void ThemeManagerScript::Update() {
    // Two levels in a row with the same theme start no second fade.
    if (CurrentTheme.Get() == PreviousCurrentTheme.Get()) return;
    PreviousCurrentTheme = CurrentTheme;
    RefreshTheme();
}

void ThemeManagerScript::RefreshTheme() {
    const ColorTheme* theme = CurrentTheme.Get();
    if (!theme) return;
    if (engine::Camera* camera = engine::Camera::Main())
        MyLib::ChangeColor(*camera, theme->Background, SmoothTime, Delay, true);
    if (SawMaterial) SawMaterial->SetColor(theme->Obstacle);
    if (BrickMaterial) BrickMaterial->SetColor(c_BrickColorProperty, theme->Brick);
}

void ThemeManagerScript::NextTheme() {
    ++ThemeID;
    // At the last theme CurrentTheme stays: with 4 themes, index 3 goes to 4 and is put back to 3.
    if (ThemeID < ThemeCount()) {
        CurrentTheme = ThemeAt(ThemeID);
    } else {
        ThemeID = std::max(ThemeCount() - 1, 0);
    }
}

void ThemeManagerScript::PreviousTheme() {
    --ThemeID;
    if (ThemeID < 0) {
        ThemeID = 0;
    } else {
        CurrentTheme = ThemeAt(ThemeID);
    }
}

ColorTheme* ThemeManagerScript::NextThemeToUnlock() const {
    if (ColorThemes.empty()) return nullptr;
    const int count = ThemeCount();
    // The remainder of a negative number is negative in C++, hence the second step: with 4 themes,
    // -1 gives 3, and 5 gives 1.
    return ThemeAt(((ThemeID % count) + count) % count);
}

void ThemeManagerScript::OnDestroySpecific() {
    if (!m_Initialised) return;
    if (SawMaterial) SawMaterial->SetColor(InitSawColor);
    if (BrickMaterial) BrickMaterial->SetColor(c_BrickColorProperty, InitBrickColor);
}
