#include "engine/ui/UiText.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace engine {

namespace {

TextLayout& SharedLayout() {
    static TextLayout layout;
    return layout;
}

}  // namespace

// Labels sit on buttons and panels; taking hits themselves would only hide what is under them.
UiText::UiText() { m_RaycastTarget = false; }

void UiText::SetText(std::string_view text) {
    if (text != m_Text) m_Text.assign(text);
}

void UiText::SetFont(std::shared_ptr<Font> font) {
    m_Font = std::move(font);
}

void UiText::SetFontSize(float size) {
    m_FontSize = std::isfinite(size) && size > 0.0f ? size : 0.0f;
}

void UiText::SetAlignment(UiAlignment alignment) {
    m_Alignment = alignment;
}

void UiText::SetOverflow(TextOverflow overflow) {
    m_Overflow = overflow;
}

void UiText::SetRichText(bool rich) {
    m_RichText = rich;
}

void UiText::SetLineSpacing(float spacing) {
    m_LineSpacing = std::isfinite(spacing) ? spacing : 1.0f;
}

void UiText::SetBestFit(bool bestFit) {
    m_BestFit = bestFit;
}

void UiText::SetBestFitSizes(float minSize, float maxSize) {
    m_MinSize = minSize;
    m_MaxSize = maxSize;
}

void UiText::SetSprites(std::vector<std::shared_ptr<Sprite>> sprites) {
    m_Sprites = std::move(sprites);
}

Font* UiText::ResolveFont() const { return m_Font ? m_Font.get() : Font::Default().get(); }

bool UiText::LayoutIsCurrent(const Rect& rect, float pixelsPerUnit, const Font* font) const {
    return m_Built && m_BuiltRect == rect && m_BuiltScale == pixelsPerUnit && m_BuiltFont == font &&
           m_BuiltGeneration == (font ? font->Atlas().Generation() : 0) && m_BuiltText == m_Text &&
           m_BuiltSize == m_FontSize && m_BuiltAlignment == m_Alignment && m_BuiltOverflow == m_Overflow &&
           m_BuiltRichText == m_RichText && m_BuiltLineSpacing == m_LineSpacing && m_BuiltBestFit == m_BestFit &&
           m_BuiltMinSize == m_MinSize && m_BuiltMaxSize == m_MaxSize && m_BuiltSprites == m_Sprites;
}

void UiText::Rebuild(const Rect& rect, float pixelsPerUnit) {
    Font* font = ResolveFont();
    if (LayoutIsCurrent(rect, pixelsPerUnit, font)) return;
    TextSettings settings;
    settings.TextFont = font;
    settings.Size = m_FontSize;
    settings.TextColor = m_Color;
    settings.Alignment = m_Alignment;
    settings.Overflow = m_Overflow;
    settings.RichText = m_RichText;
    settings.LineSpacing = m_LineSpacing;
    settings.RectSize = rect.Size();
    settings.Pivot = {rect.Width != 0.0f ? -rect.X / rect.Width : 0.5f,
                      rect.Height != 0.0f ? -rect.Y / rect.Height : 0.5f};
    settings.BestFit = m_BestFit;
    settings.MinSize = m_MinSize;
    settings.MaxSize = m_MaxSize;
    settings.Sprites = m_Sprites;
    settings.RasterScale = pixelsPerUnit;
    m_Result = SharedLayout().Build(m_Text, settings, m_Quads);

    m_Built = true;
    m_BuiltText = m_Text;
    m_BuiltFont = font;
    m_BuiltGeneration = font ? font->Atlas().Generation() : 0;
    m_BuiltSize = m_FontSize;
    m_BuiltAlignment = m_Alignment;
    m_BuiltOverflow = m_Overflow;
    m_BuiltRichText = m_RichText;
    m_BuiltLineSpacing = m_LineSpacing;
    m_BuiltBestFit = m_BestFit;
    m_BuiltMinSize = m_MinSize;
    m_BuiltMaxSize = m_MaxSize;
    if (m_BuiltSprites != m_Sprites) m_BuiltSprites = m_Sprites;
    m_BuiltRect = rect;
    m_BuiltScale = pixelsPerUnit;
}

const TextLayoutResult& UiText::Layout() {
    const float scale = m_BuiltScale > 0.0f ? m_BuiltScale : 1.0f;
    Rebuild(GetUiRect().GetRect(), scale);
    return m_Result;
}

void UiText::Populate(UiDrawList& list, const Rect& rect, const Color& color, float pixelsPerUnit) {
    Rebuild(rect, pixelsPerUnit);
    Font* font = ResolveFont();
    if (!font) return;
    const Texture* atlas = font->Atlas().GetTexture().get();
    for (const TextQuad& quad : m_Quads) {
        const Texture* texture = atlas;
        if (quad.Sprite >= 0) {
            const auto& sprite = m_Sprites[static_cast<size_t>(quad.Sprite)];
            texture = sprite ? sprite->GetTexture().get() : nullptr;
        }
        list.AddRect(quad.Box, quad.Uv, quad.ColorFor(color), texture);
    }
}

}  // namespace engine
