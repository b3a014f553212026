#pragma once
// Switches scene objects on and off with a module's state: each display pair's root is active exactly while the
// module is in the pair's state. The module is bound in code (Bind), as no designer field can reach it.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/meta_packages/RVModules/RVModule.h"

#include <vector>

namespace engine {
class Object;
}

namespace OstrelPackages::Meta::RVModule {

struct DisplayPair {
    engine::Handle<engine::Object> root;
    RVModuleState state = RVModuleState::Idle;

    template <class V>
    void Visit(V& v) {
        v.Field("root", root);
        v.Field("state", state);
    }
};

class RVModuleListener : public engine::Component {
public:
    std::vector<DisplayPair> displayPairs;

    RVModule* Module() const { return module; }
    // Follows `observed` from now on (once started), showing the pairs of its state at once.
    void Bind(RVModule* observed);
    virtual void OnStateChange(RVModuleState state);

    template <class V>
    void Visit(V& v) {
        v.Field("displayPairs", displayPairs);
    }

protected:
    void Start() override;
    void OnDestroy() override { m_StateChanged.Reset(); }

private:
    void Follow();

    RVModule* module = nullptr;
    bool m_Started = false;
    engine::Connection m_StateChanged;
};

}  // namespace OstrelPackages::Meta::RVModule
