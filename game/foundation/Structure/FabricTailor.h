#pragma once
// The scene component that boots the structure and forwards the application's notifications to it. Its
// object survives scene loads. On creation it boots the data layer, and once that is ready attaches every
// patch of the patch table. Then: every frame after all other updates, the running services update; focus
// gained or lost starts or stops the services; pausing writes the data layer; quitting disposes everything
// once (a destroy that follows does nothing more).

#include "engine/core/Component.h"

namespace OstrelPackages::Tech::Structure {

class FabricTailor : public engine::Component {
public:
    bool IsDisposed() const { return disposed; }

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Initialize();
    void DisposeAll();

    bool disposed = false;
    bool m_FocusHeard = false;
};

}  // namespace OstrelPackages::Tech::Structure
