#pragma once
// A view whose opacity is that of a UI group (the group of its own object unless designers point it at
// another; one is added when there is none). While shown it blocks pointer input, while hidden it lets it
// through.

#include "engine/core/Handle.h"
#include "game/foundation/Structure/View.h"

namespace engine {
class UiGroup;
}

namespace OstrelPackages::Tech::Structure {

class CanvasView : public View {
public:
    engine::Handle<engine::UiGroup> opacityGroup;

    // The group, found or added on first use.
    engine::UiGroup& OpacityGroup();

    float Alpha() const override;
    void SetAlpha(float alpha) override;
    void SetVisibility(bool show) override;

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("opacityGroup", opacityGroup);
    }

protected:
    void OnInitialization(FabricRetailer& retailer) override {}
    void OnViewModelsReady() override {}
    void DisposeUnmanaged() override;
};

}  // namespace OstrelPackages::Tech::Structure
