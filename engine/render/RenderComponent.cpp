/*
 * Keeps the lists of existing and live renderers and the material slots of each. Every renderer
 * remembers its place in both lists, so it can leave by moving the last entry into its gap,
 * without a search. Slots hold shared materials until GetMaterial or GetMaterials swaps in a
 * clone, which m_Copies remembers.
 */
#include "engine/render/RenderComponent.h"

namespace engine {

RenderComponent::RenderComponent() {
    m_RegistryIndex = s_All.size();
    s_All.push_back(this);
    // Room for all of them to be live: a pooled element switched on in play then takes no allocation.
    if (s_Live.capacity() < s_All.capacity()) s_Live.reserve(s_All.capacity());
}

RenderComponent::~RenderComponent() {
    // Leaves the live list first, so no pointer to a destroyed renderer stays there.
    OnLiveChanged(false);
    RenderComponent* last = s_All.back();
    s_All[m_RegistryIndex] = last;
    last->m_RegistryIndex = m_RegistryIndex;
    s_All.pop_back();
}

void RenderComponent::OnLiveChanged(bool live) {
    // A repeated call changes nothing, which lets the destructor call this whatever the state.
    if (live == (m_LiveIndex != c_NotLive)) return;
    if (live) {
        m_LiveIndex = s_Live.size();
        s_Live.push_back(this);
        return;
    }
    RenderComponent* last = s_Live.back();
    s_Live[m_LiveIndex] = last;
    last->m_LiveIndex = m_LiveIndex;
    s_Live.pop_back();
    // Must come last: when this is itself the last entry, the line above has just written its
    // index.
    m_LiveIndex = c_NotLive;
}

void RenderComponent::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    m_Materials = std::move(materials);
}

std::shared_ptr<Material> RenderComponent::GetSharedMaterial() const {
    return m_Materials.empty() ? nullptr : m_Materials.front();
}

void RenderComponent::SetSharedMaterial(size_t slot, std::shared_ptr<Material> material) {
    if (slot >= m_Materials.size()) m_Materials.resize(slot + 1);
    m_Materials[slot] = std::move(material);
}

bool RenderComponent::OwnsSlot(size_t slot) const {
    // Compares with the remembered copy, so a slot given another material stops being owned by
    // itself. The slot must exist in m_Materials, which the callers see to.
    return slot < m_Copies.size() && m_Materials[slot] && m_Copies[slot].lock() == m_Materials[slot];
}

void RenderComponent::MakeOwn(size_t slot, const std::shared_ptr<Material>& source) {
    m_Materials[slot] = source->Clone();
    if (m_Copies.size() <= slot) m_Copies.resize(slot + 1);
    m_Copies[slot] = m_Materials[slot];
}

const std::shared_ptr<Material>& RenderComponent::GetMaterial() {
    if (m_Materials.empty()) m_Materials.push_back(nullptr);
    if (!OwnsSlot(0)) MakeOwn(0, m_Materials[0] ? m_Materials[0] : DefaultMaterial());
    return m_Materials[0];
}

const std::vector<std::shared_ptr<Material>>& RenderComponent::GetMaterials() {
    for (size_t i = 0; i < m_Materials.size(); ++i) {
        // Empty slots stay empty here, whereas GetMaterial fills slot 0 from the default.
        if (m_Materials[i] && !OwnsSlot(i)) MakeOwn(i, m_Materials[i]);
    }
    return m_Materials;
}

const Material* RenderComponent::MaterialFor(size_t slot) const {
    if (m_Materials.empty()) return DefaultMaterial().get();
    // The default stands in only for an empty list; a null slot in a longer list gives null.
    return slot < m_Materials.size() ? m_Materials[slot].get() : nullptr;
}

}  // namespace engine
