#pragma once
// The one full-screen pass over the finished 3D image: a vignette and a simple colour grade. The renderer
// applies the first live, enabled PostPass of its world; disabling the component switches the pass off.
// The screen-space UI is drawn after it, untouched.

#include "engine/core/Component.h"
#include "engine/core/Types.h"

#include <vector>

namespace engine {

class PostPass : public Component {
public:
    PostPass();
    ~PostPass() override;

    float Vignette = 0.35f;           // darkening at the corners, 0..1
    Color VignetteColor = Color::Black();
    float Saturation = 1.0f;          // 0 grey, 1 unchanged
    float Contrast = 1.0f;            // around mid grey
    Color Tint = Color::White();      // multiplies the image

    static const std::vector<PostPass*>& All() { return s_All; }

    template <class V>
    void Visit(V& v) {
        v.Field("Vignette", Vignette);
        v.Field("VignetteColor", VignetteColor);
        v.Field("Saturation", Saturation);
        v.Field("Contrast", Contrast);
        v.Field("Tint", Tint);
    }

private:
    static inline std::vector<PostPass*> s_All;
};

}  // namespace engine
