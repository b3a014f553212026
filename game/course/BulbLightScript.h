#pragma once
// The row of light bulbs along the finish curve: renderers in pairs (2k and 2k+1 are pair k), lit or dark by
// their material. It waves while the curve waits and fills up with the shaving's height.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "game/carving/ReusablePart.h"

#include <memory>
#include <vector>

namespace engine {
class RenderComponent;
}

class BulbLightScript : public engine::Component, public ReusablePart {
public:
    enum class BulbLightState { ALL_OFF = 0, ALL_ON = 1, BLINKING = 2, WAVE = 3, FILLING = 4, ROTATION = 5 };

    std::shared_ptr<engine::Material> MaterialLightON;
    std::shared_ptr<engine::Material> MaterialLightOFF;
    BulbLightState CurrentBulbState = BulbLightState::ALL_OFF;
    std::vector<engine::RenderComponent*> AllBulbRenderer;
    bool BlinkLightON = false;
    float BlinkTimer = 0.0f;
    float BlinkFrequence = 2.0f;
    float WaveFrequence = 10.0f;
    int WaveONLenght = 2;
    int WaveOFFLenght = 5;
    float WaveTimer = 0.0f;
    int WaveCount = 0;
    bool WaveON = false;
    float FillRate = 0.0f;
    int CountBulbFilled = 0;

    template <class V>
    void Visit(V& v) {
        v.Field("MaterialLightON", MaterialLightON);
        v.Field("MaterialLightOFF", MaterialLightOFF);
        v.Field("BlinkFrequence", BlinkFrequence);
        v.Field("WaveFrequence", WaveFrequence);
        v.Field("WaveONLenght", WaveONLenght);
        v.Field("WaveOFFLenght", WaveOFFLenght);
    }

    void ChangeState(BulbLightState NewState);
    void SetFillingRate(float NewRate) { FillRate = NewRate; }
    void TurnAllBulbON();
    void TurnAllBulbOFF();
    void TurnBulbON(engine::RenderComponent& bulb);
    void TurnBulbOFF(engine::RenderComponent& bulb);
    bool IsBulbON(const engine::RenderComponent& bulb) const;
    // Runs the current state's step for `dt` seconds (the frame step).
    void Step(float dt);

    void ResetForReuse() override;

protected:
    void Start() override;
    void Update() override;

private:
    void Blink(float dt);
    void Wave(float dt);
    void Fill();
    // Bulbs of whole pairs; an odd last bulb is left alone.
    size_t PairedCount() const { return AllBulbRenderer.size() & ~size_t{1}; }
    void SetPair(size_t first, bool on);
};
