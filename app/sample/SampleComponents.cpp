/*
 * Ties each sample component class to the string that content gives as a component's "type".
 */
#include "app/sample/SampleComponents.h"

#include "app/sample/BoxMesh.h"
#include "app/sample/Follower.h"
#include "app/sample/CurveShowcase.h"
#include "app/sample/ObstacleShowcase.h"
#include "app/sample/SampleScreen.h"
#include "app/sample/SceneRenderSettings.h"
#include "app/sample/Spinner.h"
#include "engine/content/ComponentRegistry.h"

namespace app {

// Call this before loading content that uses these names. The strings are matched against content,
// so a renamed class keeps its string unless the content changes with it.
void RegisterSampleComponents() {
    engine::ComponentRegistry::Register<Spinner>("Spinner");
    engine::ComponentRegistry::Register<Follower>("Follower");
    engine::ComponentRegistry::Register<BoxMesh>("BoxMesh");
    engine::ComponentRegistry::Register<CurveShowcase>("CurveShowcase");
    engine::ComponentRegistry::Register<ObstacleShowcase>("ObstacleShowcase");
    engine::ComponentRegistry::Register<SceneRenderSettings>("SceneRenderSettings");
    engine::ComponentRegistry::Register<SampleScreen>("SampleScreen");
}

}  // namespace app
