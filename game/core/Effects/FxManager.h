#pragma once
// Pooled one-shot effects.

#include "game/core/Flow/SingletonMB.h"

class FxManager : public SingletonMB<FxManager> {
public:
    void Init() {}
};
