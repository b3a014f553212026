#pragma once
// A log that spins about its long axis, which lies along the course. In the turning-log gameplay the chisel is
// pressed into it at a speed that advances one groove width per turn, so its cut runs round the log as a helix.
// The log is made of cylinder pieces (a unit cylinder, pivot at its base, scaled per piece): the part the chisel
// has passed is replaced by a thinner core joined by ramps; there is no trench mesh.
//
// Frame: `RotatingPart` spins about its own y axis, which runs along the log; its parent is the log's fixed
// frame, whose local z runs along the log from the log's start and whose origin lies on the log's axis.
//
// Pooled with its course element: the pieces of a cut are kept inactive and come back uncut, so cutting takes
// kept pieces instead of creating them.

#include "game/carving/Section.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Object;
class Template;
class Transform;
}  // namespace engine
class TurningLogTextureTiling;

class SectionTurningLog : public Section {
public:
    // A piece this short for its radius is not worth making.
    static constexpr float c_MinLenghtPerRadius = 0.05f;
    // The chisel this close to the log's end throws its shaving and leaves the mode.
    static constexpr float c_EndMargin = 0.25f;
    // Pieces made ahead when the element is pooled: the uncut log and this many cuts.
    static constexpr int c_CutsKept = 4;

    struct TurningLogSection {
        engine::Handle<engine::Object> gameObject;
        engine::Handle<TurningLogTextureTiling> TextureTiling;
        engine::Transform* transform() const;
        explicit operator bool() const { return static_cast<bool>(gameObject); }
    };

    // ---- Designer fields ----
    // Degrees per second.
    float RotationSpeed = 1440.0f;
    float LogRadius = 2.5f;
    // Free length before and after the log inside Lenght.
    float StartOffset = 2.0f;
    float EndOffset = 2.0f;
    engine::Handle<engine::Object> RotatingPart;
    std::shared_ptr<engine::Template> OutCylinder;
    std::shared_ptr<engine::Template> InCylinder;
    std::shared_ptr<engine::Template> RampCylinderEnterring;
    std::shared_ptr<engine::Template> RampCylinderOutgoing;
    std::shared_ptr<engine::Template> SupportSTARTref;
    std::shared_ptr<engine::Template> SupportENDref;

    // ---- State ----
    bool c_Concept2 = false;
    engine::Handle<engine::Object> SupportSTART;
    engine::Handle<engine::Object> SupportEND;
    float LogLenght = 0.0f;
    // The uncut log ahead of the chisel.
    TurningLogSection MainLog;
    // The core of the cut in progress.
    TurningLogSection LastLogSectionIN;
    // The ramp at the front of the cut in progress; held in the fixed frame while the cut goes on.
    TurningLogSection LastRampOutGoing;
    float DugLenght = 0.0f;
    bool NewDigging = true;

    template <class V>
    void Visit(V& v) {
        Section::Visit(v);
        v.Field("RotationSpeed", RotationSpeed);
        v.Field("LogRadius", LogRadius);
        v.Field("StartOffset", StartOffset);
        v.Field("EndOffset", EndOffset);
        v.Field("RotatingPart", RotatingPart);
        v.Field("OutCylinder", OutCylinder);
        v.Field("InCylinder", InCylinder);
        v.Field("RampCylinderEnterring", RampCylinderEnterring);
        v.Field("RampCylinderOutgoing", RampCylinderOutgoing);
        v.Field("SupportSTARTref", SupportSTARTref);
        v.Field("SupportENDref", SupportENDref);
    }

    void AddDigPoint(const engine::Vector3& DiggerPosition) override;
    // World height of the log's top above the course element.
    float GetDiggingHeight() const override;
    // The shaving grows one circumference per unit the chisel advances.
    float GetSpiralFormingFactor() const override;
    float GetRotationSpeed() const override { return RotationSpeed; }
    float GetStartOffset() const override { return StartOffset; }

    // A piece from `LogSectionRef` along the log from PosZ (the part before the log's start cut away), or none
    // when it is too short for its radius.
    TurningLogSection AddLogSection(const std::shared_ptr<engine::Template>& LogSectionRef, float PosZ,
                                    float LogSectionLenght, float Radius);
    static void SetLogLenght(const TurningLogSection& Log, float LogLenght);
    static void SetLogRadius(const TurningLogSection& Log, float Radius);
    static float GetLogRadius(const TurningLogSection& Log);
    void RotateLog(float Degree);
    void AddSupportSTART();
    void AddSupportEND();

    // Whether the log could be built: a rotating part, a positive radius and room for the log.
    bool IsBuilt() const { return m_Built; }

    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Piece {
        engine::Handle<engine::Object> Object;
        int Kind = -1;
    };
    std::array<const std::shared_ptr<engine::Template>*, 4> Templates();
    int KindOf(const std::shared_ptr<engine::Template>& ref);
    engine::Transform* FixedFrame() const;
    void BuildMainLog();
    // Turns a piece to the ramps' pose in the fixed frame.
    void TurnLikeARamp(const TurningLogSection& ramp) const;
    void EndCut();

    bool m_Built = false;
    bool m_WarnedSlowChisel = false;
    engine::Quaternion m_InitRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::vector<Piece> m_Pieces;
    std::array<std::vector<engine::Handle<engine::Object>>, 4> m_Spares;
};
