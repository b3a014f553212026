#pragma once
// Shavings kept for reuse: the chisel takes a shaving from here instead of instantiating its template, and a
// shaving's end (its lifetime, a merge, a break too young to throw) gives it back instead of destroying it, so
// cutting shavings creates no objects once the pool holds what the level uses.
//
// Kept by template (the plain shaving and the bonus levels' one). A free shaving is inactive under the pool's
// object, and its handles were renewed as it came back: whatever held on to it (the chisel, breakers, boxes,
// the camera, tweens) sees it gone, as if it had been destroyed. Taking one resets it through its
// ReusableParts. A pool that runs dry makes a new shaving as before.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
class Transform;
class World;
}  // namespace engine
class ReusablePart;
class SpiralScrit;

class ShavingPool : public engine::Component {
public:
    using TemplateRef = std::shared_ptr<engine::Template>;

    // Shavings the pools of the process have instantiated so far.
    static inline int ShavingsMade = 0;

    // The world's pool, made on first use; Find does not make one.
    static ShavingPool& Of(engine::World& world);
    static ShavingPool* Find(const engine::World& world);

    // A shaving of that template under `parent`, active, reading like a fresh instance: a free one reset, else
    // a new one. Null (with an error logged) when the template cannot be instantiated or has no SpiralScrit.
    SpiralScrit* Take(const TemplateRef& shaving, engine::Transform& parent);
    // The shaving's end: deactivated, its handles renewed, kept for the next Take of its template. One the pool
    // did not make is destroyed.
    void Give(SpiralScrit& shaving);
    // Makes shavings of that template until `count` are free, each with room for a ribbon of `longest`
    // grown `step` a frame when `longest` is above 0. The game's random stream is left as it was.
    void Warm(const TemplateRef& shaving, int count, engine::Transform& parent, float longest = 0.0f,
              float step = 0.0f);
    int FreeCount(const TemplateRef& shaving) const;

protected:
    void OnDestroy() override;

private:
    struct Kind {
        TemplateRef Shaving;
        std::vector<engine::Handle<SpiralScrit>> Free;
    };

    Kind* Find(const engine::Template* shaving);
    Kind& FindOrAdd(const TemplateRef& shaving);
    SpiralScrit* Make(const TemplateRef& shaving, engine::Transform& parent);
    // Off the course and out of reach: what Give does after the shaving's own parts let go.
    void Keep(Kind& kind, SpiralScrit& shaving);
    std::vector<ReusablePart*>& PartsOf(SpiralScrit& shaving);

    std::vector<std::unique_ptr<Kind>> m_Kinds;
    std::vector<ReusablePart*> m_Parts;
};
