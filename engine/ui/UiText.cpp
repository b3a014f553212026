/*
 * Turns a label's text and settings into quads for the canvas's draw list, laying out again only
 * when an input differs from the copy kept at the last build. The setters store values and mark
 * nothing dirty; Populate and Layout both go through Rebuild, which finds the differences. For
 * best fit in a moving rect, Rebuild may scale a layout kept from an earlier rect (the m_Fit
 * fields) instead of fitting each size passed on the way. What is drawn is in m_Quads and m_Result
 * either way, and a scaled result gives way to a real fit once the rect stops.
 */
#include "engine/ui/UiText.h"

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Rects a rounding error apart: a rect worked out from a moving parent's comes out an ulp off from one frame to
// the next, which must not lay text out again.
bool SameRect(const Rect& a, const Rect& b) {
    constexpr float c_Tolerance = 1e-3f;
    return std::abs(a.X - b.X) <= c_Tolerance && std::abs(a.Y - b.Y) <= c_Tolerance &&
           std::abs(a.Width - b.Width) <= c_Tolerance && std::abs(a.Height - b.Height) <= c_Tolerance;
}

// One layout object serves all labels; results go to the caller's quads, so nothing of a label
// stays here that it needs later. No lock is taken here, so labels must be laid out one at a time.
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

// Negative, infinite and NaN sizes become 0. A stored NaN would never equal its built copy, so
// InputsAreCurrent would fail on every call and the text would be laid out each frame.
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

// Colour is left out because Populate applies it per quad through ColorFor. The atlas generation
// is included because the quads' UVs point into the atlas. Sprites compare by pointer, so a
// different sprite object counts as a change.
bool UiText::InputsAreCurrent(float pixelsPerUnit, const Font* font) const {
    return m_Built && m_BuiltScale == pixelsPerUnit && m_BuiltFont == font &&
           m_BuiltGeneration == (font ? font->Atlas().Generation() : 0) && m_BuiltText == m_Text &&
           m_BuiltSize == m_FontSize && m_BuiltAlignment == m_Alignment && m_BuiltOverflow == m_Overflow &&
           m_BuiltRichText == m_RichText && m_BuiltLineSpacing == m_LineSpacing && m_BuiltBestFit == m_BestFit &&
           m_BuiltMinSize == m_MinSize && m_BuiltMaxSize == m_MaxSize && m_BuiltSprites == m_Sprites;
}

void UiText::RememberInputs(float pixelsPerUnit, const Font* font) {
    // A change other than the text's may change what the largest rect's layout is.
    if (!m_Built || m_BuiltScale != pixelsPerUnit || m_BuiltFont != font || m_BuiltSize != m_FontSize ||
        m_BuiltAlignment != m_Alignment || m_BuiltOverflow != m_Overflow || m_BuiltRichText != m_RichText ||
        m_BuiltLineSpacing != m_LineSpacing || m_BuiltBestFit != m_BestFit || m_BuiltMinSize != m_MinSize ||
        m_BuiltMaxSize != m_MaxSize || m_BuiltSprites != m_Sprites)
        m_HasFit = false;
    // The fit rect may outlive a change of text, but its quads may not: Rebuild lays them out
    // again before scaling them.
    m_FitCurrent = false;
    m_Built = true;
    m_BuiltText = m_Text;
    m_BuiltFont = font;
    m_BuiltSize = m_FontSize;
    m_BuiltAlignment = m_Alignment;
    m_BuiltOverflow = m_Overflow;
    m_BuiltRichText = m_RichText;
    m_BuiltLineSpacing = m_LineSpacing;
    m_BuiltBestFit = m_BestFit;
    m_BuiltMinSize = m_MinSize;
    m_BuiltMaxSize = m_MaxSize;
    if (m_BuiltSprites != m_Sprites) m_BuiltSprites = m_Sprites;
    m_BuiltScale = pixelsPerUnit;
    m_BuiltFitted = false;
    // A negative size that an ordinary rect does not match, so Rebuild gets past its early return.
    m_BuiltRect = Rect{-1.0f, -1.0f, -1.0f, -1.0f};
}

TextLayoutResult UiText::LayOut(const Rect& rect, float pixelsPerUnit, Font* font, std::vector<TextQuad>& quads,
                                bool settled) {
    TextSettings settings;
    settings.Settled = settled;
    settings.TextFont = font;
    settings.Size = m_FontSize;
    settings.TextColor = m_Color;
    settings.Alignment = m_Alignment;
    settings.Overflow = m_Overflow;
    settings.RichText = m_RichText;
    settings.LineSpacing = m_LineSpacing;
    settings.RectSize = rect.Size();
    // The rect's origin is the pivot, so the pivot's fraction is the distance back to the left or
    // bottom edge over the size: X = -50 with Width 200 gives 0.25. An empty side has no fraction
    // and takes the middle.
    settings.Pivot = {rect.Width != 0.0f ? -rect.X / rect.Width : 0.5f,
                      rect.Height != 0.0f ? -rect.Y / rect.Height : 0.5f};
    settings.BestFit = m_BestFit;
    settings.MinSize = m_MinSize;
    settings.MaxSize = m_MaxSize;
    settings.Sprites = m_Sprites;
    settings.RasterScale = pixelsPerUnit;
    return SharedLayout().Build(m_Text, settings, quads);
}

// Leaves no quads and an empty result when the rect has no height or no fit is kept.
void UiText::ScaleFit(const Rect& rect) {
    m_Quads.clear();
    m_Result = {};
    if (rect.Height <= 0.0f || !m_HasFit) return;
    // Text fitted at its largest size stays at it in a larger rect.
    const bool capped = m_FitResult.Size >= std::floor(std::max(m_MinSize, m_MaxSize));
    // The tighter side decides, so the text keeps its proportions: a 200x50 fit in a 100x50 rect
    // gives min(0.5, 1) = 0.5, and size 40 is drawn as 20.
    const float scale = std::clamp(std::min(rect.Width / m_FitRect.Width, rect.Height / m_FitRect.Height), 0.0f,
                                   capped ? 1.0f : c_GrowthRoom);
    // Each rect's alignment point (its origin is the pivot): the text keeps its place against it.
    const float h = HorizontalFraction(m_Alignment), v = VerticalFraction(m_Alignment);
    const Vector2 from(m_FitRect.X + h * m_FitRect.Width, m_FitRect.Y + v * m_FitRect.Height);
    const Vector2 to(rect.X + h * rect.Width, rect.Y + v * rect.Height);
    // Boxes scale about the alignment point, not the rect's corner. With h = 0.5, a fit rect at X
    // = -100, Width 200 and a target at X = -50, Width 100 both have it at 0, so a box at -80 of
    // width 40 goes to -40 with width 20.
    for (const TextQuad& fit : m_FitQuads) {
        TextQuad quad = fit;
        quad.Box = {to.x + (fit.Box.X - from.x) * scale, to.y + (fit.Box.Y - from.y) * scale, fit.Box.Width * scale,
                    fit.Box.Height * scale};
        m_Quads.push_back(quad);
    }
    m_Result = m_FitResult;
    m_Result.Size *= scale;
    m_Result.Extent *= scale;
}

void UiText::Rebuild(const Rect& rect, float pixelsPerUnit, bool fitted) {
    Font* font = ResolveFont();
    if (!InputsAreCurrent(pixelsPerUnit, font)) RememberInputs(pixelsPerUnit, font);
    const uint64_t frame = Time::FrameCount();
    // m_SeenRect is replaced only past the tolerance, so slow drift adds up against the first rect
    // seen and still counts as movement in the end.
    if (!SameRect(rect, m_SeenRect)) {
        m_SeenRect = rect;
        m_SeenSince = frame;
    }
    const bool settled = frame != m_SeenSince;
    // A fitted layout for this rect is kept as it is. A scaled one is kept only while the rect is
    // unsettled and the caller accepts scaling; otherwise it is replaced by a real fit below.
    if (SameRect(rect, m_BuiltRect) && (m_BuiltFitted || (!fitted && !settled))) return;

    const uint32_t generation = font ? font->Atlas().Generation() : 0;
    const bool insideFit = m_BestFit && m_HasFit && rect.Width <= m_FitRect.Width && rect.Height <= m_FitRect.Height;
    // A little past it, as a label popping in grows: fitting each size it passes would rasterise them all.
    const bool nearFit = m_BestFit && m_HasFit && rect.Width <= m_FitRect.Width * c_GrowthRoom &&
                         rect.Height <= m_FitRect.Height * c_GrowthRoom;
    // Scaling needs a kept fit and a rect still moving within 1.2 times it. With 200x50 kept,
    // 230x55 is scaled, while 250x50 exceeds 240 and is laid out for itself. The fit rect itself
    // is laid out directly, which also refreshes the kept copy.
    if (m_BestFit && !fitted && (rect.Height <= 0.0f || (nearFit && !settled && !SameRect(rect, m_FitRect)))) {
        if (rect.Height > 0.0f && m_HasFit && !(m_FitCurrent && m_FitGeneration == generation)) {
            m_FitResult = LayOut(m_FitRect, pixelsPerUnit, font, m_FitQuads, m_FitSettled);
            m_FitCurrent = true;
            // Read again rather than taken from `generation`, since the layout just made may have
            // changed the atlas.
            m_FitGeneration = font ? font->Atlas().Generation() : 0;
        }
        ScaleFit(rect);
        // A rect with no height shows nothing however long it stays.
        m_BuiltFitted = rect.Height <= 0.0f;
    } else {
        m_Result = LayOut(rect, pixelsPerUnit, font, m_Quads, settled);
        m_BuiltFitted = true;
        // A rect inside the kept one is fitted without replacing it, so later moves still scale
        // from the larger layout. Being larger on one side is enough: with 200x50 kept, 300x20
        // takes its place.
        if (m_BestFit && rect.Height > 0.0f && (!insideFit || SameRect(rect, m_FitRect))) {
            m_HasFit = m_FitCurrent = true;
            m_FitSettled = settled;
            m_FitRect = rect;
            m_FitQuads = m_Quads;
            m_FitResult = m_Result;
            m_FitGeneration = font ? font->Atlas().Generation() : 0;
        }
    }
    m_BuiltRect = rect;
    // Glyphs placed just now may have started the atlas afresh: what was kept is then laid out again.
    m_BuiltGeneration = font ? font->Atlas().Generation() : 0;
}

const TextLayoutResult& UiText::Layout() {
    // Before the first build there is no canvas scale, so 1 is used. A Populate at another scale
    // then lays the text out again.
    const float scale = m_BuiltScale > 0.0f ? m_BuiltScale : 1.0f;
    Rebuild(GetUiRect().GetRect(), scale, true);
    return m_Result;
}

// Rebuild must come before the quads and the atlas texture are read, as it may change both. Sprite
// indices refer to the same m_Sprites the quads were laid out with.
void UiText::Populate(UiDrawList& list, const Rect& rect, const Color& color, float pixelsPerUnit) {
    Rebuild(rect, pixelsPerUnit, false);
    Font* font = ResolveFont();
    if (!font) return;
    const Texture* atlas = font->Atlas().GetTexture().get();
    for (const TextQuad& quad : m_Quads) {
        const Texture* texture = atlas;
        if (quad.Sprite >= 0) {
            const auto& sprite = m_Sprites[static_cast<size_t>(quad.Sprite)];
            // An empty sprite slot still adds its box, with a null texture.
            texture = sprite ? sprite->GetTexture().get() : nullptr;
        }
        list.AddRect(quad.Box, quad.Uv, quad.ColorFor(color), texture);
    }
}

}  // namespace engine
