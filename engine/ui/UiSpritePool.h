#pragma once
// A fixed set of images under one element, made once, for effects that show many short-lived sprites at a time
// (coins flying into a counter). Taking an image switches it on, giving it back switches it off; once the pool
// is warm neither allocates. A pool that runs dry hands out nothing rather than growing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiImage.h"

#include <memory>
#include <vector>

namespace engine {

class Sprite;

class UiSpritePool final : public Component {
public:
    // Designers set these; Capacity and Size are read when the pool warms.
    int Capacity = 32;
    std::shared_ptr<Sprite> Image;
    Vector2 Size{64.0f, 64.0f};

    // Makes the missing images: at the first frame (so code that adds the pool can set its capacity first), at
    // the first Take if that comes sooner, and again when called after a capacity rise.
    void Warm();
    // A free image, switched on, centred on the pool's element at its full size, scale 1 and opaque; null when
    // every image is out.
    UiImage* Take();
    // Switches the image off and makes it free again; an image of another pool, or one already given back, is
    // ignored.
    void Give(UiImage* image);

    int Available() const { return static_cast<int>(m_Free.size()); }
    int Made() const { return static_cast<int>(m_All.size()); }

    template <class V>
    void Visit(V& v) {
        v.Field("Capacity", Capacity);
        v.Field("Sprite", Image);
        v.Field("Size", Size);
    }

protected:
    void Start() override { Warm(); }

private:
    std::vector<Handle<UiImage>> m_All;
    std::vector<UiImage*> m_Free;
    bool m_Warmed = false;
};

}  // namespace engine
