#pragma once
// A bonus plate lying on a straight log. Under the cohort "BonusPlate" at most one plate survives per pause
// (drawn in [MinTimeBetweenCalls, MaxTimeBetweenCalls], shared by every plate for the whole process, the first
// only once a pause has passed since start-up); every other plate is put away as it comes onto the course. A
// chisel digging under it within 0.5 laterally is judged once by where it passes along the plate: through the
// centre it starts the fever charge, through an end it digs badly. Either way the plate stops acting and is
// put away 2 s later. Outlines pulse on it meanwhile, from a few copies it keeps.
//
// The survival is judged on the first frame the plate plays after it comes onto the course (a new plate, or
// its element taken again from the pool), not when the pool makes it while a level is readied.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "engine/render/MeshRenderer.h"
#include "game/carving/ReusablePart.h"
#include "game/course/Obstacles/ObstacleFx.h"

#include <vector>

namespace engine {
class WorldText;
}
class ConfettiCanonScript;
class SquareLineScript;

class BonusPlateScript : public engine::Component, public ReusablePart {
public:
    static constexpr float c_JudgeHalfWidth = 0.5f;
    static constexpr float c_PutAwayDelay = 2.0f;
    static constexpr float c_DefaultSquareLineFrequence = 2.0f;
    static constexpr int c_Outlines = 4;

    static inline float LastCallTime = 0.0f;
    // 0: not drawn yet.
    static inline float TimeBetweenCalls = 0.0f;

    engine::Handle<engine::MeshRenderer> StartMR;
    engine::Handle<engine::MeshRenderer> CenterMR;
    engine::Handle<engine::MeshRenderer> EndMR;
    engine::Handle<engine::WorldText> PerfectText;
    engine::Handle<ConfettiCanonScript> Canon1;
    engine::Handle<ConfettiCanonScript> Canon2;
    obstacles::TemplateRef SquareLineRef;
    float MinTimeBetweenCalls = 0.0f;
    float MaxTimeBetweenCalls = 0.0f;
    float Width = 1.0f;
    float Lenght = 1.0f;
    float Thickness = 0.05f;
    float CenterOcupation = 0.5f;
    float SquareLineTimer = 0.0f;
    float SquareLineFrequence = c_DefaultSquareLineFrequence;

    // What a chisel body at that world position does: nothing while it is beside, above, before or past the
    // plate (Outside); passing under it, a bad dig at the ends, the bonus in the centre, and neither exactly on
    // the centre's border (the plate still stops acting).
    enum class Verdict { Outside, Border, WrongDig, Bonus };
    Verdict Judge(const engine::Vector3& body) const;
    // Whether a plate arriving now survives; one that does starts the next pause.
    static bool TakeTurn(float MinTimeBetweenCalls, float MaxTimeBetweenCalls);
    bool Acted() const { return m_Acted; }

    void ResetForReuse() override;

    template <class V>
    void Visit(V& v) {
        v.Field("StartMR", StartMR);
        v.Field("CenterMR", CenterMR);
        v.Field("EndMR", EndMR);
        v.Field("PerfectText", PerfectText);
        v.Field("Canon1", Canon1);
        v.Field("Canon2", Canon2);
        v.Field("SquareLineRef", SquareLineRef);
        v.Field("MinTimeBetweenCalls", MinTimeBetweenCalls);
        v.Field("MaxTimeBetweenCalls", MaxTimeBetweenCalls);
        v.Field("Width", Width);
        v.Field("Lenght", Lenght);
        v.Field("Thickness", Thickness);
        v.Field("CenterOcupation", CenterOcupation);
        v.Field("SquareLineFrequence", SquareLineFrequence);
    }

protected:
    void Awake() override;
    void Update() override;

private:
    void LayOut();
    void Bonus();
    void PulseOutline();
    void MakeOutlines();
    engine::Routine PutAwayLater();

    bool m_Judged = false;
    bool m_Acted = false;
    std::vector<engine::Handle<SquareLineScript>> m_Outlines;
    size_t m_NextOutline = 0;
    struct Part {
        engine::Handle<engine::Object> Object;
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 Scale{1.0f};
        engine::Color Color = engine::Color::White();
    };
    std::vector<Part> m_Parts;  // the three renderers and the text, as laid out
};
