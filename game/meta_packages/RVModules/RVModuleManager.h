#pragma once
// The game's entry to the rewarded-video modules (the chest room).

#include "game/core/Flow/SingletonMB.h"

#include <functional>

enum class RVModule { CHEST_ROOM = 0 };

class RVModuleManager : public SingletonMB<RVModuleManager> {
public:
    // Shows a module; `onDisplayedModuleClosing` runs when it closes.
    void DisplayRvModule(RVModule module, std::function<void()> onDisplayedModuleClosing) {
        if (onDisplayedModuleClosing) onDisplayedModuleClosing();
    }
};
