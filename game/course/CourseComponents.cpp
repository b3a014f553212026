#include "game/course/CourseComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "game/course/BackgroundLoop.h"
#include "game/course/CourseContentCheck.h"
#include "game/course/EndOfTheRoadScript.h"
#include "game/course/FinishLineScript.h"
#include "game/course/MagnetCollectable.h"
#include "game/course/PathElementScript.h"

void RegisterCourseComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<PathElementScript>("PathElementScript");
    ComponentRegistry::Register<FinishLineScript>("FinishLineScript");
    ComponentRegistry::Register<EndOfTheRoadScript>("EndOfTheRoadScript");
    ComponentRegistry::Register<BackgroundLoop>("BackgroundLoop");
    ComponentRegistry::Register<MagnetCollectable>("MagnetCollectable");
    engine::Template::AddLoadCheck(&CheckCourseTemplate);
}
