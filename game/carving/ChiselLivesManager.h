#pragma once
// The spare chisels that float in a row behind the chisel. The two-lives revive adds them; each fatal hit uses
// the middle one, which takes the broken chisel's place and makes it invincible for a while.

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Types.h"
#include "game/core/Flow/SingletonMB.h"

#include <vector>

namespace engine {
class Object;
class Transform;
}  // namespace engine

class ChiselLivesManager : public SingletonMB<ChiselLivesManager> {
public:
    struct Life {
        Life();
        engine::Handle<engine::Object> LifeObject;
        engine::Vector3 AngularVelocity{0.0f};
        float PositionVelocityX = 0.0f;
        float PositionVelocityY = 0.0f;
        float PositionVelocityZ = 0.0f;
        float AmplitudeX, AmplitudeY, AmplitudeZ;
        float FrequenceX, FrequenceY, FrequenceZ;

        engine::Transform* LifeTransform() const;
    };

    static constexpr float c_UseLifeSmoothTime = 0.5f;
    static constexpr float c_InvincibilityAfterUse = 2.0f;

    float Spacing = 1.0f;
    engine::Vector3 Offset{0.0f, 0.75f, -5.0f};
    float Scale = 0.5f;
    float SmoothTimePositionXY = 0.5f;
    float SmoothTimePositionZ = 0.08f;
    std::vector<Life> Lives;

    int LivesCount() const { return static_cast<int>(Lives.size()); }
    // After Delay seconds a copy of the chisel's look joins the row.
    void AddLife(float Delay);
    // The middle spare replaces the chisel's look; nothing without a spare.
    void UseLife();

    template <class V>
    void Visit(V& v) {
        v.Field("Spacing", Spacing);
        v.Field("Offset", Offset);
        v.Field("Scale", Scale);
        v.Field("SmoothTimePositionXY", SmoothTimePositionXY);
        v.Field("SmoothTimePositionZ", SmoothTimePositionZ);
    }

protected:
    void AwakeSpecific() override;
    void Update() override;

private:
    engine::Routine AddLifeAfter(float Delay);
    void CreateLife();
};
