#pragma once
// Objects whose floating score text shows at a marker of their own (a wall's text above its bricks) rather
// than at their origin. The marker is a TextPlaceHolder component somewhere under the object.

#include "engine/core/Component.h"

class TextPlaceHolder : public engine::Component {
public:
    template <class V>
    void Visit(V&) {}
};

class ITextDisplayable {
public:
    virtual ~ITextDisplayable() = default;
    // Where the object's floating text goes; null when it has no marker.
    virtual TextPlaceHolder* GetTextPlaceHolder() const = 0;
};
