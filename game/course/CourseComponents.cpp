#include "game/course/CourseComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/CourseContentCheck.h"
#include "game/course/EndOfTheRoadScript.h"
#include "game/course/FinishLineScript.h"
#include "game/course/MagnetCollectable.h"
#include "game/course/Obstacles/GlassScript.h"
#include "game/course/Obstacles/PathObstacle.h"
#include "game/course/Obstacles/Ramp.h"
#include "game/course/Obstacles/SawScript.h"
#include "game/course/Obstacles/Target.h"
#include "game/course/Obstacles/WallScript.h"
#include "game/course/PathElementScript.h"

void RegisterCourseComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PathElementScript>("PathElementScript");
    ComponentRegistry::Register<FinishLineScript>("FinishLineScript");
    ComponentRegistry::Register<EndOfTheRoadScript>("EndOfTheRoadScript");
    ComponentRegistry::Register<BackgroundLoop>("BackgroundLoop");
    ComponentRegistry::Register<MagnetCollectable>("MagnetCollectable");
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
    engine::Template::AddLoadCheck(&CheckCourseTemplate);
}
