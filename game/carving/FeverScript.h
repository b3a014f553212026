#pragma once
// The on-screen fever gauge, which the game keeps hidden.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class FeverScript : public engine::Component {
public:
    static FeverScript* Instance() { return s_Instance.Get(); }
    void HideFever() {}

protected:
    void Awake() override { s_Instance = this; }

private:
    static inline engine::Handle<FeverScript> s_Instance;
};
