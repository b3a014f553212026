#pragma once
// A component with colours an animation can drive: renderers (their material copy), sprites, UI images, text.
// Names are the target's own ("Color" for the main colour); a target says which ones it has.

#include "engine/core/Types.h"

#include <string_view>

namespace engine {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    // False when the target has no colour of that name.
    virtual bool GetAnimatedColor(std::string_view name, Color& color) const = 0;
    virtual void SetAnimatedColor(std::string_view name, const Color& color) = 0;
};

}  // namespace engine
