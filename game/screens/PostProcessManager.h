#pragma once
// Switches the scene's one full-screen effect (the engine's post pass; for the scrape-again offer a grey
// vignette) on and off. The effect starts off: the manager switches it off as it wakes.

#include "engine/core/Handle.h"
#include "engine/render/PostPass.h"
#include "game/core/Flow/SingletonMB.h"

class PostProcessManager : public SingletonMB<PostProcessManager> {
public:
    engine::Handle<engine::PostPass> Effect;

    void StartEffect();
    void StopEffect();
    bool EffectOn() const;

    template <class V>
    void Visit(V& v) {
        v.Field("Effect", Effect);
    }

protected:
    void AwakeSpecific() override;
};
