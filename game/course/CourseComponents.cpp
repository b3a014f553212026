/*
 * Fills the component registry so that content can name course components and their callable
 * methods by string. Animation components go in along the way, then come the methods for designer
 * wiring, and last the load check that inspects course templates. It has no state of its own; what
 * it sets up lives in the registry and in the template loader, so it has to run before course
 * content is read.
 */
#include "game/course/CourseComponents.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/WorldText.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/BalanceScript.h"
#include "game/course/Boss.h"
#include "game/course/BulbLightScript.h"
#include "game/course/Collectables/CoinScript.h"
#include "game/course/Collectables/KeyScript.h"
#include "game/course/CurveFinishLineFX.h"
#include "game/course/LootBoxes/ConfettiCanonScript.h"
#include "game/course/LootBoxes/InvisibleBoxButton.h"
#include "game/course/LootBoxes/LootBoxCreatorScript.h"
#include "game/course/LootBoxes/LootBoxPatternScript.h"
#include "game/course/LootBoxes/LootBoxScript.h"
#include "game/course/PassiveBoxScript.h"
#include "game/course/CourseContentCheck.h"
#include "game/course/CourseProps/BasketBallHoop.h"
#include "game/course/CourseProps/BonusPlateScript.h"
#include "game/course/EndOfTheRoadScript.h"
#include "game/course/FinishLineScript.h"
#include "game/course/MagnetCollectable.h"
#include "game/course/Obstacles/GlassScript.h"
#include "game/course/Obstacles/Pendulum.h"
#include "game/course/Obstacles/PendulumBreaker.h"
#include "game/course/Obstacles/PathObstacle.h"
#include "game/course/Obstacles/Ramp.h"
#include "game/course/Obstacles/SawScript.h"
#include "game/course/Obstacles/Target.h"
#include "game/course/Obstacles/WallScript.h"
#include "game/course/PathElementScript.h"
#include "game/course/Traps/Traps.h"
#include "game/course/WOFInGameTrigger.h"

// A type is paired with a string literal that is not derived from the class. Renaming a class
// therefore compiles with the old literal in place, and content that uses the old name goes on
// matching; changing the literal means changing the content too.
void RegisterCourseComponents() {
    using engine::ComponentRegistry;
    // The load check looks for this type on a template's root node to tell a course element from
    // other content.
    ComponentRegistry::Register<PathElementScript>("PathElementScript");
    ComponentRegistry::Register<FinishLineScript>("FinishLineScript");
    // The wheel's gate plays its "Die" on an animator.
    engine::RegisterAnimationComponents();
    ComponentRegistry::Register<WOFInGameTrigger>("WOFInGameTrigger");
    ComponentRegistry::Register<EndOfTheRoadScript>("EndOfTheRoadScript");
    ComponentRegistry::Register<BackgroundLoop>("BackgroundLoop");
    ComponentRegistry::Register<LoopTile>("LoopTile");
    ComponentRegistry::Register<Props>("Props");
    ComponentRegistry::Register<PropsSpawnArea>("PropsSpawnArea");
    ComponentRegistry::Register<MagnetCollectable>("MagnetCollectable");
    ComponentRegistry::Register<Boss>("Boss");
    ComponentRegistry::Register<Magnet>("Magnet");
    ComponentRegistry::Register<MagnetFx>("MagnetFx");
    ComponentRegistry::Register<CoinScript>("CoinScript");
    ComponentRegistry::Register<BalanceScript>("BalanceScript");
    ComponentRegistry::Register<AddToCounterWithDelay>("AddToCounterWithDelay");
    // Its Visit is empty, so content gives it no fields: the name alone puts a key on an object.
    ComponentRegistry::Register<KeyScript>("KeyScript");
    ComponentRegistry::Register<IronObstacle>("IronObstacle");
    ComponentRegistry::Register<TreeObstacleScript>("TreeObstacleScript");
    ComponentRegistry::Register<ScaleScript>("ScaleScript");
    ComponentRegistry::Register<Ramp>("Ramp");
    ComponentRegistry::Register<Pinata>("Pinata");
    ComponentRegistry::Register<SawScript>("SawScript");
    ComponentRegistry::Register<WallScript>("WallScript");
    ComponentRegistry::Register<WallBroken>("WallBroken");
    ComponentRegistry::Register<GlassScript>("GlassScript");
    ComponentRegistry::Register<GlassVisual>("GlassVisual");
    ComponentRegistry::Register<Target>("Target");
    ComponentRegistry::Register<ChestScript>("ChestScript");
    ComponentRegistry::Register<LootBoxScript>("LootBoxScript");
    ComponentRegistry::Register<LootBoxPatternScript>("LootBoxPatternScript");
    ComponentRegistry::Register<LootBoxCreatorScript>("LootBoxCreatorScript");
    ComponentRegistry::Register<InvisibleBoxButton>("InvisibleBoxButton");
    ComponentRegistry::Register<ConfettiCanonScript>("ConfettiCanonScript");
    ComponentRegistry::Register<CurveFinishLineFX>("CurveFinishLineFX");
    ComponentRegistry::Register<BulbLightScript>("BulbLightScript");
    ComponentRegistry::Register<PassiveBoxScript>("PassiveBoxScript");
    ComponentRegistry::Register<Pendulum>("Pendulum");
    ComponentRegistry::Register<PendulumBreaker>("PendulumBreaker");
    ComponentRegistry::Register<SkullBox>("SkullBox");
    ComponentRegistry::Register<GateScript>("GateScript");
    ComponentRegistry::Register<ButtonDoorScript>("ButtonDoorScript");
    ComponentRegistry::Register<StopCollisionVelocity>("StopCollisionVelocity");
    ComponentRegistry::Register<Water>("Water");
    ComponentRegistry::Register<TargetPositionMarkerScript>("TargetPositionMarkerScript");
    // The limits and sizes that content gives this one are checked in its Awake, not at load: a
    // bad value is logged and replaced.
    ComponentRegistry::Register<BonusPlateScript>("BonusPlateScript");
    ComponentRegistry::Register<BasketBallHoop>("BasketBallHoop");
    // One header can bring several components: this type and the two after it are declared beside
    // BasketBallHoop. A class added to such a header needs its own line here.
    ComponentRegistry::Register<AddPointScript>("AddPointScript");
    // This class and NailsScript are empty, yet they need entries: templates carry them as marks,
    // and a mark is named in content like any other component.
    ComponentRegistry::Register<WoodHoopScript>("WoodHoopScript");
    ComponentRegistry::Register<NailsScript>("NailsScript");
    // What designer events (a passive box's actions) may call.
    ComponentRegistry::RegisterMethod<&ConfettiCanonScript::Fire>("Fire");
    // BonusPlateScript calls Fire directly through its handles. The string entries serve calls
    // that content makes by name.
    ComponentRegistry::RegisterMethod<&ConfettiCanonScript::InstantFire>("InstantFire");
    ComponentRegistry::RegisterMethod<&FinishLineScript::FireConfettis>("FireConfettis");
    ComponentRegistry::RegisterMethod<&LootBoxPatternScript::LockAllBoxes>("LockAllBoxes");
    // The literals repeat the members' own spelling, here with a capital L after "Un". Designer
    // wiring has to use the same form.
    ComponentRegistry::RegisterMethod<&LootBoxPatternScript::UnLockAllBoxes>("UnLockAllBoxes");
    ComponentRegistry::RegisterMethod<&LootBoxScript::PlayOpenable>("PlayOpenable");
    ComponentRegistry::RegisterMethod<&BulbLightScript::TurnAllBulbON>("TurnAllBulbON");
    ComponentRegistry::RegisterMethod<&BulbLightScript::TurnAllBulbOFF>("TurnAllBulbOFF");
    ComponentRegistry::RegisterMethod<&PassiveBoxScript::UpdateText>("UpdateText");
    // The traps' and props' designer wiring (a TriggerRelay's event, an animation).
    ComponentRegistry::RegisterMethod<&SkullBox::KillChisel>("KillChisel");
    // The string holds no class name; the class comes from the member pointer in the template
    // argument.
    ComponentRegistry::RegisterMethod<&GateScript::Open>("Open");
    ComponentRegistry::RegisterMethod<&ButtonDoorScript::PushButton>("PushButton");
    ComponentRegistry::RegisterMethod<&TargetPositionMarkerScript::Show>("Show");
    ComponentRegistry::RegisterMethod<&TargetPositionMarkerScript::Hide>("Hide");
    ComponentRegistry::RegisterMethod<&TargetPositionMarkerScript::ShowCenter>("ShowCenter");
    ComponentRegistry::RegisterMethod<&TargetPositionMarkerScript::HideCenter>("HideCenter");
    ComponentRegistry::RegisterMethod<&TargetPositionMarkerScript::SetCenterScale>("SetCenterScale");
    // A wired call takes the same path as a shaving in the hoop: it pays CoinsInside, and does
    // nothing while the celebration is running.
    ComponentRegistry::RegisterMethod<&BasketBallHoop::StartAllAnimations>("StartAllAnimations");
    // This call ends the celebration and clears the flag that holds back another start, so the
    // next start pays again.
    ComponentRegistry::RegisterMethod<&BasketBallHoop::StopAllAnimations>("StopAllAnimations");
    // The check is handed a whole template and passes over the components it does not know, so it
    // can be given content that is no course element. It recognises components by casting their
    // prototypes, not by the strings above.
    engine::Template::AddLoadCheck(&CheckCourseTemplate);
}
