#pragma once
// A circular saw that swings across the track. Broken (strength 2), it shatters into pieces that carry its last
// measured velocity and fly to the chisel, and the saw itself is switched off until its element is reused.
// The broken copy is made once (with the element, or at the first break) and its pieces are switched off
// after c_PieceLifetime rather than destroyed, so a reused saw shatters again without creating anything.
//
// The velocity is the distance moved over the frame time; a frame with no time (time scale 0) keeps the last
// velocity, so no 0/0 ever reaches the pieces. A Frequence not above 0 is raised to c_MinFrequence (logged).

#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"
#include "game/course/Obstacles/PathObstacle.h"

class SawScript : public PathObstacle, public ReusablePart {
public:
    static constexpr int c_Resistance = 2;
    static constexpr float c_MinFrequence = 0.1f;  // Hz
    static constexpr float c_PieceLifetime = 5.0f;

    obstacles::TemplateRef SawExplosionRef;
    obstacles::TemplateRef BrokenSawRef;
    float Amplitude = 0.0f;  // world units
    float Frequence = 1.0f;  // Hz
    float Dephasage = 0.0f;
    engine::Vector3 Speed{0.0f};
    engine::Vector3 PreviousPos{0.0f};
    bool IsBroke = false;

    void Break(Breaker& _Breaker) override;
    void ReserveForReuse() override;
    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("SawExplosionRef", SawExplosionRef);
        v.Field("BrokenSawRef", BrokenSawRef);
        v.Field("Amplitude", Amplitude);
        v.Field("Frequence", Frequence);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Begin();
    void Shatter();
    // The broken copy under the saw, inactive, its pieces never colliding with each other; false without one.
    bool MakeBrokenCopy();

    bool m_Begun = false;
    engine::Vector3 m_BuiltPosition{0.0f};
    engine::Quaternion m_BuiltRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Handle<engine::Object> m_BrokenCopy;
    std::vector<engine::Handle<engine::RigidBody>> m_Pieces;
    obstacles::BuiltPoses m_BrokenBuilt;
};
