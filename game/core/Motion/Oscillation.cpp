/*
 * Swings an object's local position, rotation or scale around a rest value with one sine wave per
 * axis. ChangeState records the rest value and the ramp's starting point; Step then advances the
 * ramp, the phases and the written property. Starting and stopping blend frequency and amplitude
 * over time, and a finished stop restores the rest value.
 */
#include "game/core/Motion/Oscillation.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace {

// Progress through a ramp; a ramp of no length is over at once.
float RampProgress(float timer, float duration) {
    return duration > 0.0f ? engine::Math::Clamp01(timer / duration) : 1.0f;
}

}  // namespace

engine::Vector3 Oscillation::ReadProperty() const {
    const engine::Transform& transform = GetTransform();
    switch (CurrentUseFor) {
        case IdleType::ROTATION: return transform.LocalEulerAngles();
        case IdleType::SCALE: return transform.LocalScale();
        case IdleType::POSITION: break;
    }
    return transform.LocalPosition();
}

void Oscillation::WriteProperty(const engine::Vector3& value) {
    engine::Transform& transform = GetTransform();
    switch (CurrentUseFor) {
        case IdleType::ROTATION: transform.SetLocalEulerAngles(value); return;
        case IdleType::SCALE: transform.SetLocalScale(value); return;
        case IdleType::POSITION: transform.SetLocalPosition(value); return;
    }
}

void Oscillation::StopOscillations() {
    // A stopped object may have no rest value recorded yet, and passing through STOPPING would
    // write one.
    if (CurrentIdleState == IdleState::STOPPED) return;
    ChangeState(IdleState::STOPPING);
}

void Oscillation::ChangeState(IdleState NewState) {
    // Repeating a request leaves a running ramp's timer alone.
    if (NewState == CurrentIdleState) return;
    switch (NewState) {
        case IdleState::STOPPED:
            WriteProperty(Init);
            break;
        case IdleState::STARTING:
            // The rest value is read only from a standstill; read in mid-swing it would include
            // the current offset. UseFor is fixed at the same moment, so a later change cannot
            // write this rest value to another property.
            if (CurrentIdleState == IdleState::STOPPED) {
                CurrentUseFor = UseFor;
                Init = ReadProperty();
            }
            // The ramp begins at the values now in effect, so restarting during a stop does not
            // jump.
            PreviousFrequences = CurrentFrequences;
            PreviousAmplitudes = CurrentAmplitudes;
            break;
        case IdleState::STOPPING:
            PreviousFrequences = CurrentFrequences;
            PreviousAmplitudes = CurrentAmplitudes;
            break;
        case IdleState::PLAYING:
            break;
    }
    CurrentIdleState = NewState;
    Timer = 0.0f;
}

void Oscillation::Start() {
    if (PlayOnAwake) ChangeState(IdleState::STARTING);
    // Applies the first offset right away when playing; in the STOPPED state it does nothing.
    Step(engine::Time::DeltaTime());
}

void Oscillation::Step(float dt) {
    using engine::Math::Pi;
    switch (CurrentIdleState) {
        case IdleState::STOPPED:
            return;
        case IdleState::STARTING: {
            Timer += dt;
            const float u = RampProgress(Timer, StartDuration);
            CurrentFrequences = engine::Math::LerpUnclamped(PreviousFrequences, Frequences, u);
            CurrentAmplitudes = engine::Math::LerpUnclamped(PreviousAmplitudes, Amplitudes, u);
            CurrentPhaseShifts = PhaseShifts * (Pi / 180.0f);
            // Strictly greater, so the ramp can reach its end first: with a duration of 0.5 and
            // steps of 0.25, u is 0.5, then 1, and the third step switches to PLAYING.
            if (Timer > StartDuration) {
                CurrentIdleState = IdleState::PLAYING;
                Timer = 0.0f;
            }
            break;
        }
        case IdleState::PLAYING:
            // Read afresh at each step, so edits take effect while playing; phase shifts are
            // refreshed only during ramps.
            CurrentFrequences = Frequences;
            CurrentAmplitudes = Amplitudes;
            break;
        case IdleState::STOPPING: {
            Timer += dt;
            const float u = RampProgress(Timer, StopDuration);
            CurrentFrequences = engine::Math::LerpUnclamped(PreviousFrequences, engine::Vector3(0.0f), u);
            CurrentAmplitudes = engine::Math::LerpUnclamped(PreviousAmplitudes, engine::Vector3(0.0f), u);
            CurrentPhaseShifts = PhaseShifts * (Pi / 180.0f);
            if (Timer > StopDuration) {
                // The amplitudes are zero by now, so the write at the end of this step gives the
                // rest value as well.
                WriteProperty(Init);
                CurrentIdleState = IdleState::STOPPED;
                Timer = 0.0f;
            }
            break;
        }
    }
    // Accumulates cycles rather than seconds, so a changing frequency bends the wave without a
    // jump in phase. At frequency 2, a step of 0.125 adds a quarter cycle, which takes the sine
    // from 0 to 1.
    TimeX += dt * CurrentFrequences.x;
    TimeY += dt * CurrentFrequences.y;
    TimeZ += dt * CurrentFrequences.z;
    const engine::Vector3 offset{CurrentAmplitudes.x * std::sin(2.0f * Pi * TimeX + CurrentPhaseShifts.x),
                                 CurrentAmplitudes.y * std::sin(2.0f * Pi * TimeY + CurrentPhaseShifts.y),
                                 CurrentAmplitudes.z * std::sin(2.0f * Pi * TimeZ + CurrentPhaseShifts.z)};
    // Scale swings in proportion to its rest value: a rest of 2 with an offset of 0.1 gives 2.2,
    // where a position would give 2.1.
    WriteProperty(CurrentUseFor == IdleType::SCALE ? Init + Init * offset : Init + offset);
}
