/*
 * Hands out reset items from reused storage; growth invalidates earlier references.
 */
#include "engine/render/DrawList.h"

namespace engine {

DrawItem& DrawList::Add() {
    if (m_Count == m_Items.size()) m_Items.emplace_back();
    DrawItem& item = m_Items[m_Count++];
    item = DrawItem{};
    return item;
}

}  // namespace engine
