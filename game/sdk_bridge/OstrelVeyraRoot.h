#pragma once
// The SDK's root object, named "OstrelVeyra": it survives scene loads, drives the SDK stand-in once a frame and
// carries the stand-in's overlays. One lives per process: a root met while another is alive removes its own
// object (scenes may each carry one so that any of them can be started on its own).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/sdk_bridge/SdkOverlay.h"

#include <functional>
#include <string>

class OstrelVeyraRoot final : public engine::Component {
public:
    // The live root, or null.
    static OstrelVeyraRoot* Current() { return s_Current.Get(); }
    // The live root, made in the current world when there is none; null without a world.
    static OstrelVeyraRoot* EnsureExists();

    // Shows an overlay as a child of the root (see SdkOverlay).
    SdkOverlay& ShowOverlay(SdkOverlayKind kind, std::string caption, float seconds, bool completesOnTimeout,
                            std::function<void(bool completed)> onClosed);
    // The first open overlay of that kind, or null.
    SdkOverlay* FindOverlay(SdkOverlayKind kind) const;

protected:
    void Awake() override;
    void Update() override;

private:
    static inline engine::Handle<OstrelVeyraRoot> s_Current;
};
