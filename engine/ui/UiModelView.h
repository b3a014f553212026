#pragma once
// A place in the UI where 3D objects show: a skin preview, a spinning reward. The element reserves its rect;
// the draw list carries a model-view command at its place in the drawing order, and the renderer draws the
// element's camera into the rect's screen bounds there (depth cleared in the rect), over the UI drawn before
// it and under the UI drawn after it (see UiRenderAdapter).
//
// Put the models on a layer that only this camera's culling mask takes and the main camera's leaves out, and
// disable the camera component so the frame's own pass skips it. Masks above the element do not clip it.

#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiComponent.h"

namespace engine {

class UiModelView final : public UiComponent {
public:
    Camera* GetCamera() const { return m_Camera.Get(); }
    void SetCamera(Camera* camera) { m_Camera = camera; }

    // The element's screen bounds in pixels.
    Rect ScreenRect() const;

    template <class V>
    void Visit(V& v) {
        v.Field("Camera", m_Camera);
    }

private:
    Handle<Camera> m_Camera;
};

}  // namespace engine
