#pragma once
// A sprite (or a plain colour when it has none) drawn into the element's rect:
//   Simple  stretched over the rect (or fitted inside it, keeping the sprite's aspect, with PreserveAspect);
//   Sliced  nine-patch: the sprite's borders keep their size, the edges and centre stretch;
//   Filled  only the part FillAmount (0..1) gives: from one side (Horizontal, Vertical) or swept round the
//           centre (Radial360) from FillOrigin, clockwise or not.
// FillOrigin is, for Horizontal, 0 left or 1 right; for Vertical, 0 bottom or 1 top; for Radial360, 0 bottom,
// 1 right, 2 top, 3 left.

#include "engine/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class UiImage final : public Graphic {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return m_Sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { m_Sprite = std::move(sprite); }

    ImageType Type() const { return m_Type; }
    void SetType(ImageType type) { m_Type = type; }
    FillMethod Method() const { return m_FillMethod; }
    void SetFillMethod(FillMethod method) { m_FillMethod = method; }
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int origin) { m_FillOrigin = origin; }
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool clockwise) { m_FillClockwise = clockwise; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float amount);  // clamped to [0, 1]
    bool FillCenter() const { return m_FillCenter; }
    void SetFillCenter(bool fill) { m_FillCenter = fill; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool preserve) { m_PreserveAspect = preserve; }
    // Canvas units per sprite pixel of the sliced borders.
    float BorderScale() const { return m_BorderScale; }
    void SetBorderScale(float scale) { m_BorderScale = scale; }

    // The sprite's size in pixels (100 x 100 without one), for sizing an element to its sprite.
    Vector2 NativeSize() const;

    void Populate(UiDrawList& list, const Rect& rect, const Color& color, float pixelsPerUnit) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Sprite", m_Sprite);
        v.Field("Color", m_Color);
        v.Field("RaycastTarget", m_RaycastTarget);
        v.Field("Type", m_Type);
        v.Field("FillMethod", m_FillMethod);
        v.Field("FillOrigin", m_FillOrigin);
        v.Field("FillClockwise", m_FillClockwise);
        v.Field("FillAmount", m_FillAmount);
        v.Field("FillCenter", m_FillCenter);
        v.Field("PreserveAspect", m_PreserveAspect);
        v.Field("BorderScale", m_BorderScale);
    }

private:
    void PopulateSimple(UiDrawList& list, const Rect& rect, const Color& color);
    void PopulateSliced(UiDrawList& list, const Rect& rect, const Color& color);
    void PopulateFilled(UiDrawList& list, const Rect& rect, const Color& color);
    void PopulateRadial(UiDrawList& list, const Rect& rect, const Rect& uv, const Color& color, float amount);
    Rect SpriteUv() const;
    Rect FitAspect(const Rect& rect) const;

    std::shared_ptr<Sprite> m_Sprite;
    ImageType m_Type = ImageType::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0;
    bool m_FillClockwise = true;
    float m_FillAmount = 1.0f;
    bool m_FillCenter = true;
    bool m_PreserveAspect = false;
    float m_BorderScale = 1.0f;
};

}  // namespace engine
