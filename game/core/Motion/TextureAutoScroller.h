#pragma once
// Scrolls the raw image on the object sideways: its UV rect's x grows by the fixed physics step times the
// speed every rendered frame, so the speed follows the frame rate.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Handle.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRawImage.h"

class TextureAutoScroller : public engine::Component {
public:
    engine::Handle<engine::UiRawImage> m_Image;
    float m_ScrollSpeed = 0.0f;

    template <class V>
    void Visit(V& v) {
        v.Field("m_ScrollSpeed", m_ScrollSpeed);
    }

protected:
    void Awake() override { m_Image = GetComponent<engine::UiRawImage>(); }
    void Update() override {
        engine::UiRawImage* image = m_Image.Get();
        if (!image) return;
        engine::Rect uv = image->UvRect();
        uv.X += engine::Time::FixedDeltaTime() * m_ScrollSpeed;
        image->SetUvRect(uv);
    }
};
