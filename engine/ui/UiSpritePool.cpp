/*
 * Keeps a reserve of inactive image objects and lends them out through two lists. m_All holds
 * handles to what the pool made and decides what still exists; m_Free holds raw pointers to those
 * not lent out, so a pointer from it is checked against m_All before it is used. Warm fills both,
 * Take pops a free image and resets it, and Give pushes it back.
 */
#include "engine/ui/UiSpritePool.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"

#include <algorithm>

namespace engine {

void UiSpritePool::Warm() {
    m_Warmed = true;
    const size_t capacity = static_cast<size_t>(std::max(0, Capacity));
    m_All.reserve(capacity);
    m_Free.reserve(capacity);
    // Images destroyed from outside (a designer's clean-up) are dropped, not handed out.
    std::erase_if(m_All, [](const Handle<UiImage>& image) { return image.IsNone(); });
    // Must follow the pruning of m_All, since a free pointer stays only if a handle there still
    // refers to it.
    std::erase_if(m_Free, [this](UiImage* image) {
        return std::none_of(m_All.begin(), m_All.end(), [image](const Handle<UiImage>& h) { return h.Refers(image); });
    });
    // With 30 images left and Capacity 32, two are made; a lowered Capacity destroys none.
    while (m_All.size() < capacity) {
        Object& object = GetObject().GetWorld().CreateObject("Effect Sprite", &GetTransform());
        UiRect& rect = object.AddComponent<UiRect>();
        rect.SetSizeDelta(Size);
        rect.SetIgnoreLayout(true);
        UiImage& image = object.AddComponent<UiImage>();
        image.SetSprite(Image);
        image.SetRaycastTarget(false);
        image.SetPreserveAspect(true);
        object.SetActive(false);
        m_All.emplace_back(&image);
        m_Free.push_back(&image);
    }
}

UiImage* UiSpritePool::Take() {
    if (!m_Warmed) Warm();
    while (!m_Free.empty()) {
        UiImage* image = m_Free.back();
        m_Free.pop_back();
        const bool alive =
            std::any_of(m_All.begin(), m_All.end(), [image](const Handle<UiImage>& h) { return h.Refers(image); });
        // An image destroyed while free is dropped and the next one tried.
        if (!alive) continue;
        Object& object = image->GetObject();
        if (UiRect* rect = UiRect::Of(object)) {
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect->SetSizeDelta(Size);
            rect->SetAnchoredPosition({0.0f, 0.0f});
        }
        object.GetTransform().SetLocalScale(Vector3(1.0f));
        Color color = image->GetColor();
        color.a = 1.0f;
        image->SetColor(color);
        object.SetActive(true);
        return image;
    }
    return nullptr;
}

void UiSpritePool::Give(UiImage* image) {
    if (!image) return;
    // A second entry would let two callers take the same image.
    if (std::find(m_Free.begin(), m_Free.end(), image) != m_Free.end()) return;
    if (std::none_of(m_All.begin(), m_All.end(), [image](const Handle<UiImage>& h) { return h.Refers(image); }))
        return;
    image->GetObject().SetActive(false);
    m_Free.push_back(image);
}

}  // namespace engine
