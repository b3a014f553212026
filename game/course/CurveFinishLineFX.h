#pragma once
// The curve finish: the last shaving is thrown up a curve of bulbs beside a row of boxes standing along the
// curve's height. The bulbs fill as it rises; when it falls back, the box at the height it reached opens (and
// that box's delay brings the win). A shaving that never rises above the curve's foot opens nothing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/carving/ReusablePart.h"

#include <vector>

namespace engine {
class ParticleSystem;
}
class BulbLightScript;
class LootBoxCreatorScript;
class SpiralScrit;

class CurveFinishLineFX : public engine::Component, public ReusablePart {
public:
    engine::Handle<BulbLightScript> BublLights;
    engine::Handle<LootBoxCreatorScript> LootBoxesCreator;
    std::vector<engine::Handle<engine::ParticleSystem>> ParticlesToStart;
    engine::Handle<SpiralScrit> TargetSpiral;
    bool FillingModeON = false;
    // Height of the curve; 0 until measured from the first and last child.
    float MaxHeight = 0.0f;
    float Rate = 0.0f;
    bool Stop = false;

    template <class V>
    void Visit(V& v) {
        v.Field("BublLights", BublLights);
        v.Field("LootBoxesCreator", LootBoxesCreator);
        v.Field("ParticlesToStart", ParticlesToStart);
        v.Field("MaxHeight", MaxHeight);
    }

    // One frame's watch of the shaving (the frame step).
    void Watch();

    void ReserveForReuse() override;
    void ResetForReuse() override;

protected:
    void Start() override;
    void Update() override { Watch(); }

private:
    float m_BuiltHeight = 0.0f;
    bool m_WarnedHeight = false;
};
