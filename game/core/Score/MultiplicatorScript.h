#pragma once
// The in-world score multiplier shown while a spiral rolls.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <algorithm>

class MultiplicatorScript : public engine::Component {
public:
    static MultiplicatorScript* Instance() { return s_Instance.Get(); }

    int Multiplicator = 1;

    int GetMultiplicator() const { return Multiplicator; }
    // The multiplier of the scene's display; 1 without one.
    static int Current() { return s_Instance ? std::max(1, s_Instance->Multiplicator) : 1; }

    template <class V>
    void Visit(V& v) {
        v.Field("Multiplicator", Multiplicator);
    }

protected:
    void Awake() override { s_Instance = this; }

private:
    static inline engine::Handle<MultiplicatorScript> s_Instance;
};
