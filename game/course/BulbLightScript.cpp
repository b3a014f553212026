/*
 * Animates a row of bulbs by swapping their materials, with one step function per moving state.
 * Start collects the renderers and begins the wave; Update then passes the frame time to Step,
 * which picks the function for the current state. A bulb's material is the only record of whether
 * it is lit, and the wave reads it back to move the pattern along. ChangeState clears or lights
 * the row on entering the steady and filling states.
 */
#include "game/course/BulbLightScript.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/RenderComponent.h"

#include <algorithm>
#include <cmath>

void BulbLightScript::Start() {
    AllBulbRenderer.clear();
    GetObject().GetComponentsInChildren(AllBulbRenderer, true);
    if (AllBulbRenderer.size() % 2 != 0)
        engine::Log::Warning("'{}': {} bulbs do not make pairs; the last one is left alone", GetObject().Name(),
                             AllBulbRenderer.size());
    CurrentBulbState = BulbLightState::WAVE;
}

void BulbLightScript::ResetForReuse() {
    BlinkLightON = false;
    BlinkTimer = WaveTimer = FillRate = 0.0f;
    WaveCount = CountBulbFilled = 0;
    WaveON = false;
    TurnAllBulbOFF();
    // A reused row waves again; a new one starts waving when it starts.
    if (!AllBulbRenderer.empty()) CurrentBulbState = BulbLightState::WAVE;
}

void BulbLightScript::ChangeState(BulbLightState NewState) {
    if (NewState == CurrentBulbState) return;
    CurrentBulbState = NewState;
    if (NewState == BulbLightState::ALL_OFF || NewState == BulbLightState::FILLING) TurnAllBulbOFF();
    if (NewState == BulbLightState::ALL_ON) TurnAllBulbON();
}

void BulbLightScript::Update() { Step(engine::Time::DeltaTime()); }

void BulbLightScript::Step(float dt) {
    switch (CurrentBulbState) {
        case BulbLightState::BLINKING: Blink(dt); break;
        case BulbLightState::WAVE: Wave(dt); break;
        case BulbLightState::FILLING: Fill(); break;
        default: break;
    }
}

void BulbLightScript::Blink(float dt) {
    BlinkTimer += dt;
    // Frequencies of 0 or less would make the period infinite or negative.
    const float period = 0.5f / std::max(BlinkFrequence, 0.01f);
    // The period is half a blink, so a frequency of 2 toggles after 0.25 s. Subtracting it, rather
    // than zeroing the timer, carries the remainder over.
    if (BlinkTimer <= period) return;
    BlinkTimer -= period;
    if (BlinkLightON)
        TurnAllBulbOFF();
    else
        TurnAllBulbON();
    BlinkLightON = !BlinkLightON;
}

void BulbLightScript::Wave(float dt) {
    WaveTimer += dt;
    const float period = 1.0f / std::max(WaveFrequence, 0.01f);
    if (WaveTimer <= period) return;
    WaveTimer -= period;
    const size_t bulbs = PairedCount();
    // Also protects the loop below, where bulbs - 2 would wrap around in unsigned arithmetic.
    if (bulbs == 0) return;
    // The light runs along the row: each pair takes the look of the pair before it.
    for (size_t first = bulbs - 2; first >= 2; first -= 2) {
        const bool on = IsBulbON(*AllBulbRenderer[first - 2]);
        SetPair(first, on);
    }
    // The tick that switches WaveON leaves pair 0 as it was and counts as the first of the new
    // run. With lengths 2 and 5, pair 0 settles into 2 ticks lit and 5 dark.
    if (WaveON) {
        if (WaveCount < WaveONLenght) {
            SetPair(0, true);
        } else {
            WaveCount = 0;
            WaveON = false;
        }
    } else {
        if (WaveCount < WaveOFFLenght) {
            SetPair(0, false);
        } else {
            WaveCount = 0;
            WaveON = true;
        }
    }
    ++WaveCount;
}

void BulbLightScript::Fill() {
    const int n = static_cast<int>(std::lround(FillRate * static_cast<float>(AllBulbRenderer.size())));
    if (n == CountBulbFilled) return;
    CountBulbFilled = n;
    // A pair is lit when its first bulb lies below n, so an odd n rounds up to a whole pair: 10
    // bulbs at rate 0.5 give n = 5 and light 6.
    for (size_t first = 0; first < PairedCount(); first += 2) SetPair(first, static_cast<int>(first) < n);
}

void BulbLightScript::SetPair(size_t first, bool on) {
    for (size_t i = first; i < first + 2; ++i) {
        if (on)
            TurnBulbON(*AllBulbRenderer[i]);
        else
            TurnBulbOFF(*AllBulbRenderer[i]);
    }
}

void BulbLightScript::TurnAllBulbON() {
    for (engine::RenderComponent* bulb : AllBulbRenderer) TurnBulbON(*bulb);
}

void BulbLightScript::TurnAllBulbOFF() {
    for (engine::RenderComponent* bulb : AllBulbRenderer) TurnBulbOFF(*bulb);
}

void BulbLightScript::TurnBulbON(engine::RenderComponent& bulb) {
    if (bulb.GetSharedMaterial() != MaterialLightON) bulb.SetSharedMaterial(MaterialLightON);
}

void BulbLightScript::TurnBulbOFF(engine::RenderComponent& bulb) {
    if (bulb.GetSharedMaterial() != MaterialLightOFF) bulb.SetSharedMaterial(MaterialLightOFF);
}

// Without a lit material a bulb reads as dark, even if its own material is null too.
bool BulbLightScript::IsBulbON(const engine::RenderComponent& bulb) const {
    return MaterialLightON && bulb.GetSharedMaterial() == MaterialLightON;
}
