#pragma once
// The chips that fly off both sides of the chisel while it digs: two groups of emitters (right and left),
// instantiated from the template of the playing status, placed half the groove width out on each side. A change
// of status replaces the groups; the old ones fade out for c_RetiredHolderLifetime seconds before they go.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
class Object;
class ParticleSystem;
class Template;
}  // namespace engine

enum class DiggingParticleStatus { OFF = 0, DEFAULT = 1, GOLD_AB = 2, DEFAULT_AB = 3 };
enum class DiggingParticleMode { ALL = 0, ONLY_LEFT = 1, ONLY_RIGHT = 2 };

class CutParticlesScript : public engine::Component {
public:
    static constexpr float c_RetiredHolderLifetime = 3.0f;

    std::shared_ptr<engine::Template> DefaultParticles;
    std::shared_ptr<engine::Template> ABtestGoldParticles;
    std::shared_ptr<engine::Template> ABtestDefaultParticles;
    DiggingParticleStatus CurrentParticleStatus = DiggingParticleStatus::OFF;
    DiggingParticleStatus PreviousPlayingParticleType = DiggingParticleStatus::OFF;
    engine::Handle<engine::Object> ParticleRightHolder;
    engine::Handle<engine::Object> ParticleLeftHolder;
    std::vector<engine::Handle<engine::ParticleSystem>> ParticlesRight;
    std::vector<engine::Handle<engine::ParticleSystem>> ParticlesLeft;

    void PlayParticles(float Width);
    void StopParticles();
    void SetParticles(DiggingParticleStatus ParticleType, float Width, DiggingParticleMode ParticleMode);
    DiggingParticleStatus GetCurrentStatus() const { return CurrentParticleStatus; }

    template <class V>
    void Visit(V& v) {
        v.Field("DefaultParticles", DefaultParticles);
        v.Field("ABtestGoldParticles", ABtestGoldParticles);
        v.Field("ABtestDefaultParticles", ABtestDefaultParticles);
    }

protected:
    void Start() override;

private:
    const std::shared_ptr<engine::Template>& TemplateFor(DiggingParticleStatus type) const;
    void RemoveGroups();
    // Makes the group's holder under this object when it has none; false when there is no template.
    bool MakeGroup(engine::Handle<engine::Object>& holder, std::vector<engine::Handle<engine::ParticleSystem>>& group,
                   DiggingParticleStatus type, float yaw);
};
