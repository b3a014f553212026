#pragma once
// A three-axis sine oscillation of the object's local position, euler angles or scale around the value it had
// when it started, with ramps in and out: STOPPED -> STARTING (StartOscillations, or at start with
// PlayOnAwake) -> PLAYING after StartDuration -> STOPPING (StopOscillations) -> STOPPED after StopDuration,
// with the property back at its centre. Scaled time; the phase accumulators are never reset, so a restart
// continues the wave where it was.

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Types.h"

class Oscillation : public engine::Component {
public:
    enum class IdleType { POSITION = 0, ROTATION = 1, SCALE = 2 };
    enum class IdleState { STOPPED = 0, STARTING = 1, PLAYING = 2, STOPPING = 3 };

    IdleType UseFor = IdleType::POSITION;
    bool PlayOnAwake = true;
    float StartDuration = 0.0f;
    float StopDuration = 0.0f;
    // Cycles per second, amplitudes (units, degrees, or a fraction of the scale) and phases (degrees) per axis.
    engine::Vector3 Frequences{0.0f};
    engine::Vector3 Amplitudes{0.0f};
    engine::Vector3 PhaseShifts{0.0f};

    IdleType CurrentUseFor = IdleType::POSITION;
    engine::Vector3 CurrentFrequences{0.0f};
    engine::Vector3 CurrentAmplitudes{0.0f};
    engine::Vector3 CurrentPhaseShifts{0.0f};  // radians
    engine::Vector3 PreviousFrequences{0.0f};
    engine::Vector3 PreviousAmplitudes{0.0f};
    engine::Vector3 PreviousPhaseShifts{0.0f};
    engine::Vector3 Init{0.0f};
    IdleState CurrentIdleState = IdleState::STOPPED;
    float Timer = 0.0f;
    float TimeX = 0.0f;
    float TimeY = 0.0f;
    float TimeZ = 0.0f;

    void StartOscillations() { ChangeState(IdleState::STARTING); }
    // Ramps down from the values in effect; an oscillation that is not running is left alone (its centre was
    // never taken, and stopping it must not move the object).
    void StopOscillations();
    void ChangeState(IdleState NewState);

    template <class V>
    void Visit(V& v) {
        v.Field("UseFor", UseFor);
        v.Field("PlayOnAwake", PlayOnAwake);
        v.Field("StartDuration", StartDuration);
        v.Field("StopDuration", StopDuration);
        v.Field("Frequences", Frequences);
        v.Field("Amplitudes", Amplitudes);
        v.Field("PhaseShifts", PhaseShifts);
    }

protected:
    void Start() override;
    void Update() override { Step(engine::Time::DeltaTime()); }

private:
    void Step(float dt);
    engine::Vector3 ReadProperty() const;
    void WriteProperty(const engine::Vector3& value);
};
