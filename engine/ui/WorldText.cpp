/*
 * Keeps an object's QuadRenderer filled with the quads of its text. Each LateUpdate calls Refresh,
 * which compares the current settings with those of the last build and takes one of three paths:
 * lay out and fill, only fill when just the colour changed, or do nothing. Fill reads m_Quads, so
 * it must follow any new layout.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Object.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

#include <array>

namespace engine {

namespace {

// Colour is left out since it needs only a refill, and sprites since Refresh compares them
// separately against m_BuiltSprites.
bool SameLayout(const TextSettings& a, const TextSettings& b) {
    return a.TextFont == b.TextFont && a.Size == b.Size && a.Alignment == b.Alignment && a.Overflow == b.Overflow &&
           a.RichText == b.RichText && a.LineSpacing == b.LineSpacing && a.RectSize == b.RectSize &&
           a.Pivot == b.Pivot && a.RasterScale == b.RasterScale;
}

}  // namespace

void WorldText::SetText(std::string_view text) {
    if (text != m_Text) m_Text.assign(text);
}

void WorldText::Awake() { m_Renderer = &GetObject().GetOrAddComponent<QuadRenderer>(); }

void WorldText::LateUpdate() { Refresh(); }

TextSettings WorldText::Settings(Font* font) const {
    TextSettings settings;
    settings.TextFont = font;
    settings.Size = m_FontSize;
    settings.TextColor = m_Color;
    settings.Alignment = m_Alignment;
    settings.Overflow = m_Overflow;
    settings.RichText = m_RichText;
    settings.LineSpacing = m_LineSpacing;
    settings.RectSize = m_RectSize;
    settings.Pivot = m_Pivot;
    settings.Sprites = m_Sprites;
    settings.RasterScale = m_PixelsPerUnit;
    return settings;
}

// Without any font it returns early, leaving the renderer's quads as they were.
void WorldText::Refresh() {
    Font* font = m_Font ? m_Font.get() : Font::Default().get();
    if (!font) return;
    // Refresh is public and may be called before Awake has set the renderer.
    if (!m_Renderer) m_Renderer = &GetObject().GetOrAddComponent<QuadRenderer>();
    const TextSettings settings = Settings(font);
    const bool layoutCurrent = m_Built && m_BuiltText == m_Text && SameLayout(settings, m_BuiltSettings) &&
                               m_BuiltSprites == m_Sprites && m_BuiltGeneration == font->Atlas().Generation();
    if (!layoutCurrent) {
        m_Result = BuildTextQuads(m_Text, settings, m_Quads);
        m_Built = true;
        m_BuiltText = m_Text;
        m_BuiltSettings = settings;
        // The kept settings drop their sprites; m_BuiltSprites owns the list that the next
        // comparison uses.
        m_BuiltSettings.Sprites = {};
        if (m_BuiltSprites != m_Sprites) m_BuiltSprites = m_Sprites;
        // Read after the build, which may itself place glyphs and change the generation; an
        // earlier reading could force another layout next frame.
        m_BuiltGeneration = font->Atlas().Generation();
    } else if (m_FilledColor == m_Color) {
        return;
    }
    Fill(*font);
}

// Rewrites the whole batch, so it is cleared first or the old text would stay beneath the new.
void WorldText::Fill(Font& font) {
    QuadBatch& batch = m_Renderer->Quads();
    batch.Clear();
    const std::shared_ptr<Texture>& atlas = font.Atlas().GetTexture();
    for (const TextQuad& quad : m_Quads) {
        const std::shared_ptr<Texture>* texture = &atlas;
        if (quad.Sprite >= 0) {
            const auto& sprite = m_Sprites[static_cast<size_t>(quad.Sprite)];
            // An empty sprite slot draws nothing; the space laid out for it remains.
            if (!sprite) continue;
            texture = &sprite->GetTexture();
        }
        const Color tint = quad.ColorFor(m_Color);
        const Rect& b = quad.Box;
        const Rect& uv = quad.Uv;
        // Corners go round the box, each with its matching UV: a box at (0, 0) of size 2x1 gives
        // (0, 0), (0, 1), (2, 1), (2, 0), flat at z = 0 in local space.
        batch.Add(*texture, std::array<QuadVertex, 4>{{
                                {{b.X, b.Y, 0.0f}, {uv.X, uv.Y}, tint},
                                {{b.X, b.Y + b.Height, 0.0f}, {uv.X, uv.Y + uv.Height}, tint},
                                {{b.X + b.Width, b.Y + b.Height, 0.0f}, {uv.X + uv.Width, uv.Y + uv.Height}, tint},
                                {{b.X + b.Width, b.Y, 0.0f}, {uv.X + uv.Width, uv.Y}, tint},
                            }});
    }
    m_FilledColor = m_Color;
}

}  // namespace engine
