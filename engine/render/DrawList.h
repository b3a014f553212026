#pragma once
// The draw items of one camera in one frame. Storage is kept from frame to frame, so steady frames allocate
// nothing.

#include "engine/render/DrawItem.h"

#include <cstdint>
#include <vector>

namespace engine {

class DrawList {
public:
    // A fresh item (all defaults) at the end of the list.
    DrawItem& Add();
    void Clear() { m_Count = 0; }
    void Reserve(size_t count) { m_Items.reserve(count); }
    size_t Size() const { return m_Count; }
    DrawItem& operator[](size_t i) { return m_Items[i]; }
    const DrawItem& operator[](size_t i) const { return m_Items[i]; }
    // Drops the last item (a renderer that found nothing to draw after all).
    void PopBack() {
        if (m_Count > 0) --m_Count;
    }

private:
    std::vector<DrawItem> m_Items;
    size_t m_Count = 0;
};

}  // namespace engine
