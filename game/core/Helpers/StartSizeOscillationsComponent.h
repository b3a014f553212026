#pragma once
// Pulses the object's scale around the scale it had when the component was made: scale factor
// 1 + Amplitude * sin(2π Frequence t + DephasageDegres), in scaled time, stepping once more in the frame it
// starts. It runs until removed (MyLib::StopSizeOscillations eases the scale back).

#include "engine/core/Component.h"
#include "engine/core/Types.h"

class StartSizeOscillationsComponent final : public engine::Component {
public:
    float Frequence = 1.0f;
    float Amplitude = 0.0f;
    float DephasageDegres = 0.0f;
    engine::Vector3 InitScale{1.0f};
    float Temps = 0.0f;
    float Scale = 1.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("Frequence", Frequence);
        v.Field("Amplitude", Amplitude);
        v.Field("DephasageDegres", DephasageDegres);
    }

protected:
    void Awake() override;
    void Start() override { Step(); }
    void Update() override { Step(); }

private:
    void Step();
};
