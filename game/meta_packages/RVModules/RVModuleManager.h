#pragma once
// The game's entry to the rewarded-video modules (the chest room): maps the game's module enumeration to module
// class names, shows a module through the LinkToView on its own object and runs the caller's closing action once
// per showing.

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "game/core/Flow/SingletonMB.h"
#include "game/meta_packages/RVModules/RVModule.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
class Template;
class Transform;
}  // namespace engine

namespace OstrelPackages::Meta::RVModule {
class LinkToView;
}

enum class RVModule { CHEST_ROOM = 0 };

class RVModuleManager : public SingletonMB<RVModuleManager> {
public:
    using Module = OstrelPackages::Meta::RVModule::RVModule;

    RVModuleManager();
    ~RVModuleManager() override;

    // The module of that kind, shown or not; none without the modules.
    Module* GetRvModule(RVModule module) const;
    // Shows the module. `onDisplayedModuleClosing` runs once, at the module's next closing (or its hiding, when
    // it is hidden without closing); with no module to show it runs at once, logged, so the run goes on.
    void DisplayRvModule(RVModule module, std::function<void()> onDisplayedModuleClosing);
    // A key pickup from the designer's template at `position`, turned 40 degrees about the vertical axis.
    engine::Object* CreateKey(const engine::Vector3& position, engine::Transform* parent) const;

    const std::string& ModuleName(RVModule module) const;
    size_t PendingClosings() const { return m_PendingClosings.size(); }

    std::shared_ptr<engine::Template> m_KeyTemplate;

    template <class V>
    void Visit(V& v) {
        v.Field("m_KeyTemplate", m_KeyTemplate);
    }

protected:
    void AwakeSpecific() override;

private:
    void OnModuleState(OstrelPackages::Meta::RVModule::RVModuleState state);

    engine::Handle<OstrelPackages::Meta::RVModule::LinkToView> m_LinkToView;
    std::map<RVModule, std::string> m_Modules;
    std::vector<std::function<void()>> m_PendingClosings;
    engine::Connection m_ClosingWatch;
    Module* m_Watched = nullptr;
};
