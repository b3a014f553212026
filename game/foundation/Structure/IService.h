#pragma once
// What the structure knows of a service: a running flag, initialisation against the registry, a per-frame
// update while running, and disposal.

namespace OstrelPackages::Tech::Structure {

class FabricRetailer;

class IService {
public:
    virtual ~IService() = default;

    virtual bool IsRunning() const = 0;
    virtual void SetIsRunning(bool isRunning) = 0;
    virtual void Initialize(FabricRetailer& retailer) = 0;
    virtual void Update() = 0;
    virtual void Dispose() = 0;
};

}  // namespace OstrelPackages::Tech::Structure
