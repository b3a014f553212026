#pragma once
// The colour themes of the levels.

#include "game/core/Flow/SingletonMB.h"

class ThemeManagerScript : public SingletonMB<ThemeManagerScript> {
public:
    void Init() {}
    void ChangeTheme() {}
};
