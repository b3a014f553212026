/*
 * Fires the designer event when the entering collider's layer passes the mask.
 */
#include "engine/physics/TriggerRelay.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

void TriggerRelay::OnTriggerEnter(Collider& other) {
    const int layer = other.GetObject().Layer();
    // Layer 10 tests bit 1024.
    if (layer < 0 || layer >= 32 || !(Layers & (LayerMask{1} << layer))) return;
    OnTrigger.Invoke();
}

}  // namespace engine
