#pragma once
// Shows the screen of each game state.

#include "engine/core/Object.h"
#include "game/core/Flow/SingletonMB.h"

class UIManager : public SingletonMB<UIManager> {
public:
    void Init() {}
    // The single screen of type T; null when there is none.
    template <class T>
    T* GetView() {
        return GetObject().GetComponentInChildren<T>(true);
    }
};
