#pragma once
// The colour themes of the levels. Each level number always gets the same theme; the sky eases to it, the
// shared saw and brick materials take it at once, and both materials get their colours back when the manager
// goes (they outlive the scene).
//
// The pick draws from a generator of its own seeded with the level number, so it never disturbs the shared
// random stream. After the pick the shared stream is reseeded from the clock, as players expect a fresh run;
// under --seed (engine::Random::Repeatable()) it is left alone, so a seeded run repeats exactly.

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/render/Material.h"
#include "game/core/Effects/ColorTheme.h"
#include "game/core/Flow/SingletonMB.h"

#include <memory>
#include <string_view>
#include <vector>

class ThemeManagerScript : public SingletonMB<ThemeManagerScript> {
public:
    static constexpr std::string_view c_BrickColorProperty = "_ColorLine";

    std::shared_ptr<engine::Material> SawMaterial;
    std::shared_ptr<engine::Material> BrickMaterial;
    std::vector<engine::Handle<ColorTheme>> ColorThemes;
    float SmoothTime = 1.0f;
    float Delay = 0.0f;
    engine::Handle<ColorTheme> CurrentTheme;
    engine::Handle<ColorTheme> PreviousCurrentTheme;
    int ThemeID = 0;
    engine::Color InitSawColor = engine::Color::White();
    engine::Color InitBrickColor = engine::Color::White();

    void Init();
    // The theme of the current level; nothing without themes.
    void ChangeTheme();
    void RefreshTheme();
    void NextTheme();
    void PreviousTheme();
    // None without themes.
    ColorTheme* NextThemeToUnlock() const;

    // The index ChangeTheme picks for a level among `count` themes (0 when there are none).
    static int ThemeIndexForLevel(int level, int count);

    template <class V>
    void Visit(V& v) {
        v.Field("SawMaterial", SawMaterial);
        v.Field("BrickMaterial", BrickMaterial);
        v.Field("ColorThemes", ColorThemes);
        v.Field("SmoothTime", SmoothTime);
        v.Field("Delay", Delay);
    }

protected:
    void Update() override;
    void OnDestroySpecific() override;

private:
    ColorTheme* ThemeAt(int index) const;
    int ThemeCount() const { return static_cast<int>(ColorThemes.size()); }
    bool m_Initialised = false;
};
