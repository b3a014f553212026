#pragma once
// The shop's buttons and helpers on the screens: ShopButton opens the shop (from the menu, victory and defeat
// screens) and closes it by the state it was opened from; TagButton selects a tab; RotateObject spins the
// preview model; ShopPurchaseData paces the collect animation; ShopPreview marks the preview's place.

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Types.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/foundation/Structure/View.h"

#include <string>

namespace OstrelPackages::Meta::Collectibles {
class Category;
}

namespace OstrelPackages::Meta::Shop {

class Shop;

class ShopButton : public Tech::Structure::View {
public:
    // Where the button stands, reported when the shop opens.
    std::string location;
    // The close button of the shop screen; otherwise an open button.
    bool closes = false;

    // "shop_opened", the shop's visit, SHOP. Refused while the shop is not ready, has nothing to show, or the
    // game is not on a screen the shop opens from.
    void ShowShop();
    // Ends the visit and leaves SHOP the way the state before it asks.
    void HideShop();

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("location", location);
        v.Field("closes", closes);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelAdded(Tech::Structure::FabricRetailer& retailer, Tech::Structure::IViewModel& viewModel) override;
    void OnViewModelsReady() override {}
    void DisposeManaged() override {}

private:
    void Clicked();

    Shop* shop = nullptr;
    engine::Handle<engine::UiButton> m_Button;
};

class TagButton : public Tech::Structure::View {
public:
    int tagId = 0;
    engine::Handle<engine::UiButton> button;
    engine::Handle<engine::UiText> title;

    void OnCategoryChanged(Collectibles::Category* previousTag, Collectibles::Category* newTag);
    void SetCategory();

    template <class V>
    void Visit(V& v) {
        View::Visit(v);
        v.Field("tagId", tagId);
        v.Field("button", button);
        v.Field("title", title);
    }

protected:
    void Awake() override;
    void OnInitialization(Tech::Structure::FabricRetailer& retailer) override;
    void OnViewModelAdded(Tech::Structure::FabricRetailer& retailer, Tech::Structure::IViewModel& viewModel) override;
    void OnViewModelsReady() override;
    void DisposeManaged() override;

private:
    Shop* shop = nullptr;
};

class RotateObject : public engine::Component {
public:
    float speed = 25.0f;  // degrees per second
    engine::Vector3 rotateAxis{0.0f, 0.0f, 1.0f};

    template <class V>
    void Visit(V& v) {
        v.Field("speed", speed);
        v.Field("rotateAxis", rotateAxis);
    }

protected:
    void Update() override;
};

// The pace of the collect animation: a highlight hops over the page's tiles, its hops `tickRateCurve`
// seconds apart at the normalised time, for `duration` seconds, eased by `ease`.
class ShopPurchaseData : public engine::Component {
public:
    int ease = 0;
    engine::Curve tickRateCurve;
    float duration = 1.5f;

    // Seconds to the next hop at the normalised time t; never below a frame's worth.
    float TickRate(float t) const;

    template <class V>
    void Visit(V& v) {
        v.Field("ease", ease);
        v.Field("tickRateCurve", tickRateCurve);
        v.Field("duration", duration);
    }
};

class ShopPreview : public engine::Component {};

void RegisterShopComponents();

}  // namespace OstrelPackages::Meta::Shop
