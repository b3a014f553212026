/*
 * Gives a section's height relative to its course element, so moving both together leaves the
 * result unchanged.
 */
#include "game/carving/Section.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/course/PathElementScript.h"

float Section::GetDiggingHeight() const {
    const float y = GetTransform().Position().y;
    const PathElementScript* element = PathElementParent.Get();
    return element ? y - element->GetTransform().Position().y : y;
}
