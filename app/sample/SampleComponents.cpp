#include "app/sample/SampleComponents.h"

#include "app/sample/Follower.h"
#include "app/sample/Spinner.h"
#include "engine/content/ComponentRegistry.h"

namespace app {

void RegisterSampleComponents() {
    engine::ComponentRegistry::Register<Spinner>("Spinner");
    engine::ComponentRegistry::Register<Follower>("Follower");
}

}  // namespace app
