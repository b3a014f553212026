#pragma once
// Base of every component that draws: mesh, sprite, line, trail and particle renderers, and in-world quads.
// It holds the materials and is what the renderer walks each frame (every live one is listed in All(), so
// nothing is searched for).
//
// Materials: slot i draws sub-mesh i (other renderers use slot 0). GetSharedMaterial(s) return the slots as
// they are; GetMaterial(s) first replace each slot by this renderer's own copy (once), so changing it
// changes this renderer only. Setting shared materials again drops the copies.

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

struct CameraView;
class DrawList;

class RenderComponent : public Component {
public:
    RenderComponent();
    ~RenderComponent() override;

    const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const { return m_Materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // Slot 0, or null.
    std::shared_ptr<Material> GetSharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(0, std::move(material)); }
    // Grows the list when the slot is past its end.
    void SetSharedMaterial(size_t slot, std::shared_ptr<Material> material);
    // This renderer's own copy of slot 0 (of the default material when there is none).
    const std::shared_ptr<Material>& GetMaterial();
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(0, std::move(material)); }

    // The box around what is drawn, in world space.
    virtual Bounds WorldBounds() const = 0;

    // Among transparent things of one queue, lower orders draw first (under higher ones).
    int SortingOrder = 0;

    // Every render component alive in the process, in no particular order.
    static const std::vector<RenderComponent*>& All() { return s_All; }
    // Those of them active and enabled, in no particular order: what a frame draws from (most of a course's
    // pooled elements wait inactive).
    static const std::vector<RenderComponent*>& Live() { return s_Live; }

    // Adds this renderer's draw items for one camera. Called only while it is active and enabled and its
    // layer is in the camera's culling mask; the renderer culls the items by their bounds afterwards.
    virtual void Collect(DrawList& list, const CameraView& view) = 0;

protected:
    void OnLiveChanged(bool live) override;
    // What a renderer without a material draws with.
    virtual const std::shared_ptr<Material>& DefaultMaterial() const { return Material::DefaultLit(); }
    // The slots themselves, for field visitors (loading and cloning). A material written into a slot is
    // shared: only the copies this renderer made itself count as its own.
    std::vector<std::shared_ptr<Material>>& MaterialSlots() { return m_Materials; }
    // The material for a slot: the slot's own, the default when the list is empty, null when the list has no
    // such slot (that sub-mesh is not drawn).
    const Material* MaterialFor(size_t slot) const;

private:
    bool OwnsSlot(size_t slot) const;
    void MakeOwn(size_t slot, const std::shared_ptr<Material>& source);

    std::vector<std::shared_ptr<Material>> m_Materials;
    // The copies this renderer made, by slot; a slot is its own while it still holds that copy.
    std::vector<std::weak_ptr<Material>> m_Copies;
    size_t m_RegistryIndex = 0;
    static constexpr size_t c_NotLive = static_cast<size_t>(-1);
    size_t m_LiveIndex = c_NotLive;
    static inline std::vector<RenderComponent*> s_All;
    static inline std::vector<RenderComponent*> s_Live;
};

}  // namespace engine
