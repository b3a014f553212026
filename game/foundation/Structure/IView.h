#pragma once
// What the fabric knows of a bound view.

#include "game/foundation/Structure/Visibility.h"

namespace OstrelPackages::Tech::Structure {

class FabricRetailer;

class IView {
public:
    virtual ~IView() = default;

    virtual Visibility GetVisibility() const = 0;
    virtual void Initialize(FabricRetailer& retailer) = 0;
    virtual void SetVisibility(bool isVisible) = 0;
    virtual void Dispose() = 0;
};

}  // namespace OstrelPackages::Tech::Structure
