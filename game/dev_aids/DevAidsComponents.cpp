/*
 * Binds names used by content to C++ types and member functions: first the components, then the
 * operations that content can call on them. The strings are separate from the C++ names, so
 * renaming a class or method here does not rename its key, and changing a key means changing the
 * content that uses it.
 */
#include "game/dev_aids/DevAidsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "game/carving/SectionTurningLog.h"
#include "game/foundation/Pool/PoolManager.h"
#include "game/meta_packages/Missions/MissionManager.h"
#include "game/dev_aids/ABTestButton.h"
#include "game/dev_aids/PackageDemos.h"
#include "game/dev_aids/PrintFPSscript.h"
#include "game/dev_aids/ShowTurningLogInEditor.h"
#include "game/dev_aids/TransformMultiplier.h"

void RegisterDevAidsComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ABTestButton>("ABTestButton");
    ComponentRegistry::Register<PrintFPSscript>("PrintFPSscript");
    ComponentRegistry::Register<TransformMultiplier>("TransformMultiplier");
    ComponentRegistry::Register<ShowTurningLogInEditor>("ShowTurningLogInEditor");
    ComponentRegistry::Register<CountDown>("CountDown");
    ComponentRegistry::Register<PoolGenerator>("PoolGenerator");
    ComponentRegistry::Register<Toast_DemoScript>("Toast_DemoScript");
    ComponentRegistry::Register<TemporaryMission_DemoScript>("TemporaryMission_DemoScript");
    ComponentRegistry::Register<DemoButton>("DemoButton");
    // Bound to the wrapper because NewToast is overloaded, so its bare address would not name one
    // function. Content still sees the plain name.
    ComponentRegistry::RegisterMethod<&Toast_DemoScript::NewToastFromContent>("NewToast");
    // These four take no arguments: mission id and amount are fixed in each method, so an event
    // needs only the name.
    ComponentRegistry::RegisterMethod<&TemporaryMission_DemoScript::OnCoinHit>("OnCoinHit");
    ComponentRegistry::RegisterMethod<&TemporaryMission_DemoScript::OnLandSuccess>("OnLandSuccess");
    ComponentRegistry::RegisterMethod<&TemporaryMission_DemoScript::OnEjectSuccess>("OnEjectSuccess");
    ComponentRegistry::RegisterMethod<&TemporaryMission_DemoScript::OnTravelSuccess>("OnTravelSuccess");
    ComponentRegistry::RegisterMethod<&TransformMultiplier::ApplyPositionMult>("ApplyPositionMult");
    ComponentRegistry::RegisterMethod<&TransformMultiplier::ApplyPositionAdd>("ApplyPositionAdd");
}
