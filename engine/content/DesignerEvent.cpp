/*
 * Runs an event's calls in list order, skipping those without an operation or a living target.
 */
#include "engine/content/DesignerEvent.h"

namespace engine {

void DesignerEvent::Invoke() const {
    for (const DesignerCall& call : Calls) {
        if (!call.Method) continue;
        if (Component* target = call.Target.Get()) call.Method->Call(*target, call.Argument);
    }
}

}  // namespace engine
