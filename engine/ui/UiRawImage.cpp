/*
 * Adds one quad spanning the element; a null texture leaves a plain coloured box.
 */
#include "engine/ui/UiRawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiRawImage::Populate(UiDrawList& list, const Rect& rect, const Color& color, float) {
    list.AddRect(rect, m_UvRect, color, m_Texture.get());
}

}  // namespace engine
