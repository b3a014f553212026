#pragma once
// Text in the world (floating scores, signs): laid out like a canvas label, with the same markup, and drawn by
// the object's QuadRenderer (added when missing) in the object's local space. Sizes are in local units; the
// text sits in a rect of RectSize around the object's origin placed by Pivot (a zero width never wraps).
// The quads are rebuilt only when the text, its settings or its colour change.

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class QuadRenderer;
class Sprite;

class WorldText final : public Component {
public:
    const std::string& Text() const { return m_Text; }
    void SetText(std::string_view text);
    // Null for the default font.
    const std::shared_ptr<Font>& GetFont() const { return m_Font; }
    void SetFont(std::shared_ptr<Font> font) { m_Font = std::move(font); }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& color) { m_Color = color; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    UiAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(UiAlignment alignment) { m_Alignment = alignment; }
    TextOverflow Overflow() const { return m_Overflow; }
    void SetOverflow(TextOverflow overflow) { m_Overflow = overflow; }
    const Vector2& RectSize() const { return m_RectSize; }
    void SetRectSize(const Vector2& size) { m_RectSize = size; }
    const Vector2& Pivot() const { return m_Pivot; }
    void SetPivot(const Vector2& pivot) { m_Pivot = pivot; }
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return m_Sprites; }
    void SetSprites(std::vector<std::shared_ptr<Sprite>> sprites) { m_Sprites = std::move(sprites); }
    // Glyph pixels per local unit: how sharp the text is when seen up close.
    float PixelsPerUnit() const { return m_PixelsPerUnit; }
    void SetPixelsPerUnit(float pixels) { m_PixelsPerUnit = pixels; }

    // Fills the quad renderer now if anything changed (LateUpdate does it every frame).
    void Refresh();
    const TextLayoutResult& Layout() const { return m_Result; }

    template <class V>
    void Visit(V& v) {
        v.Field("Text", m_Text);
        v.Field("Font", m_Font);
        v.Field("FontSize", m_FontSize);
        v.Field("Color", m_Color);
        v.Field("Alignment", m_Alignment);
        v.Field("Overflow", m_Overflow);
        v.Field("RectSize", m_RectSize);
        v.Field("Pivot", m_Pivot);
        v.Field("RichText", m_RichText);
        v.Field("LineSpacing", m_LineSpacing);
        v.Field("Sprites", m_Sprites);
        v.Field("PixelsPerUnit", m_PixelsPerUnit);
    }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    TextSettings Settings(Font* font) const;
    void Fill(Font& font);

    std::string m_Text;
    std::shared_ptr<Font> m_Font;
    float m_FontSize = 0.5f;
    Color m_Color = Color::White();
    UiAlignment m_Alignment = UiAlignment::Center;
    TextOverflow m_Overflow = TextOverflow::Overflow;
    Vector2 m_RectSize{0.0f};
    Vector2 m_Pivot{0.5f};
    bool m_RichText = true;
    float m_LineSpacing = 1.0f;
    std::vector<std::shared_ptr<Sprite>> m_Sprites;
    float m_PixelsPerUnit = 96.0f;

    QuadRenderer* m_Renderer = nullptr;
    std::vector<TextQuad> m_Quads;
    TextLayoutResult m_Result;
    // What the quads were made from.
    bool m_Built = false;
    std::string m_BuiltText;
    TextSettings m_BuiltSettings;
    std::vector<std::shared_ptr<Sprite>> m_BuiltSprites;
    uint32_t m_BuiltGeneration = 0;
    Color m_FilledColor;
};

}  // namespace engine
