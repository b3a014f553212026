#pragma once
// The base of objects placed on a course element (obstacles, coins, keys). It knows the element it stands on,
// whose end is where a revive resumes when the object ends the run.
//
// Defined in the header: the game core reaches course objects by their type, and the game libraries link in a
// cycle, so the type must not depend on this library's objects being pulled in.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/course/PathElementScript.h"

class PathObjectScript : public engine::Component {
public:
    // The element the object stands on; none when it stands on none.
    engine::Handle<PathElementScript> _path;

    // World z where the owning element ends; 0 without one.
    float EndPos() const {
        const PathElementScript* element = _path.Get();
        return element ? element->EndPos + element->GetTransform().Position().z : 0.0f;
    }

protected:
    // Derived objects call this first, then set their resistance.
    void Awake() override { _path = GetComponentInParent<PathElementScript>(true); }
};
