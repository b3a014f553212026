/*
 * Keeps one live SDK root and hangs the overlays under it as child objects. Awake claims
 * s_Current, which EnsureExists checks before it makes a new object, and Update passes the frame's
 * time on to OstrelVeyra. ShowOverlay and FindOverlay keep no list: they scan the root's children
 * and tell open overlays from closed ones by IsClosed().
 */
#include "game/sdk_bridge/OstrelVeyraRoot.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/sdk_bridge/OstrelVeyra.h"

OstrelVeyraRoot* OstrelVeyraRoot::EnsureExists() {
    if (OstrelVeyraRoot* root = s_Current.Get()) return root;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject(std::string(OstrelVeyra::c_RootName));
    return &object.AddComponent<OstrelVeyraRoot>();
}

void OstrelVeyraRoot::Awake() {
    if (OstrelVeyraRoot* other = s_Current.Get(); other && other != this) {
        engine::Log::Debug("A second SDK root was met; the first one stays");
        // Leaves before s_Current is touched, so the first root stays the current one; the whole
        // object goes, not just this component.
        GetWorld().Destroy(&GetObject());
        return;
    }
    s_Current = this;
    GetObject().SetName(std::string(OstrelVeyra::c_RootName));
    if (!GetObject().Parent()) GetWorld().DontDestroyOnLoad(GetObject());
}

// Unscaled time keeps the SDK's clock running while the time scale is 0.
void OstrelVeyraRoot::Update() { OstrelVeyra::Tick(engine::Time::UnscaledDeltaTime()); }

SdkOverlay& OstrelVeyraRoot::ShowOverlay(SdkOverlayKind kind, std::string caption, float seconds,
                                         bool completesOnTimeout, std::function<void(bool)> onClosed) {
    // A closed overlay of the kind is shown again rather than built anew.
    SdkOverlay* closed = nullptr;
    for (engine::Transform* child : GetTransform().Children()) {
        SdkOverlay* overlay = child->GetObject().GetComponent<SdkOverlay>();
        // The loop has no break, so the last match among the children is the one reused. An
        // overlay that is closed but still active is passed over, because Finish() has yet to hide
        // it.
        if (overlay && overlay->Kind() == kind && overlay->IsClosed() && !child->GetObject().ActiveSelf()) closed = overlay;
    }
    if (closed) closed->GetObject().SetActive(true);
    SdkOverlay& overlay =
        closed ? *closed
               : GetWorld().CreateObject(std::string(SdkOverlayKindName(kind)), &GetTransform()).AddComponent<SdkOverlay>();
    overlay.Configure(kind, std::move(caption), seconds, completesOnTimeout, std::move(onClosed));
    return overlay;
}

SdkOverlay* OstrelVeyraRoot::FindOverlay(SdkOverlayKind kind) const {
    for (engine::Transform* child : GetTransform().Children()) {
        SdkOverlay* overlay = child->GetObject().GetComponent<SdkOverlay>();
        if (overlay && overlay->Kind() == kind && !overlay->IsClosed()) return overlay;
    }
    return nullptr;
}
