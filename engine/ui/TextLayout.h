#pragma once
// Lays a label's text out into quads: rich-text runs, line breaking, alignment, overflow and best fit. Pure
// CPU; the only side effect is rasterising glyphs into the font's atlas. Quads are in layout units with the
// origin at the rect's pivot and y up, so they serve a canvas label and a text component in the world alike.

#include "engine/core/Types.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAlignment.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Sprite;

// Wrap: lines break at spaces (inside a word too long for a line) to the rect's width; lines past the
// height still show. Overflow: lines break only where the text says. Truncate: as Wrap, and the lines that do
// not fit the height are left out.
enum class TextOverflow : uint8_t { Wrap, Overflow, Truncate };

struct TextSettings {
    Font* TextFont = nullptr;
    float Size = 36.0f;                 // em size in units
    Color TextColor = Color::White();
    UiAlignment Alignment = UiAlignment::TopLeft;
    TextOverflow Overflow = TextOverflow::Wrap;
    bool RichText = true;
    float LineSpacing = 1.0f;           // multiplies the distance between baselines
    Vector2 RectSize{0.0f};             // a width of zero or less never wraps
    Vector2 Pivot{0.5f};
    // The largest whole size between the two at which the text fits the rect; Size is then ignored.
    bool BestFit = false;
    float MinSize = 10.0f;
    float MaxSize = 40.0f;
    // Best fit in a rect that has stopped moving: a counter there brings its set at the fitted size.
    bool Settled = false;
    // What <sprite=N> draws; an index with no sprite is shown as the tag's text.
    std::span<const std::shared_ptr<Sprite>> Sprites;
    // Screen pixels per unit, for choosing the size glyphs are rasterised at.
    float RasterScale = 1.0f;
};

struct TextQuad {
    Rect Box;
    Rect Uv;
    // Label: the label's colour (so recolouring needs no new layout). Own: the colour markup gave, its alpha
    // times the label's. Sprites are white with the label's alpha.
    enum class ColorSource : uint8_t { Label, Own, White } Source = ColorSource::Label;
    Color OwnColor;
    int Sprite = -1;  // index into the sprites; -1 samples the font's atlas

    Color ColorFor(const Color& label) const {
        switch (Source) {
            case ColorSource::Own: return OwnColor.WithAlpha(OwnColor.a * label.a);
            case ColorSource::White: return Color::White().WithAlpha(label.a);
            default: return label;
        }
    }
};

struct TextLayoutResult {
    float Size = 0.0f;        // the size used (the best fit, when asked for)
    int LineCount = 0;        // lines shown
    Vector2 Extent{0.0f};     // width of the widest line, height of the shown lines
    bool Truncated = false;   // lines were left out
    bool Fits = true;         // the shown text lies inside the rect
};

class TextLayout {
public:
    // Replaces `quads` with the laid-out text. Reuses its own buffers: no allocation once they have grown.
    TextLayoutResult Build(std::string_view text, const TextSettings& settings, std::vector<TextQuad>& quads);
    // The same without producing quads (or touching the atlas).
    TextLayoutResult Measure(std::string_view text, const TextSettings& settings);

private:
    struct Item {
        enum class Kind : uint8_t { Glyph, Sprite, Break } Type = Kind::Glyph;
        char32_t Codepoint = 0;
        float Size = 0.0f;
        float Advance = 0.0f;
        float Kern = 0.0f;  // added before this item when it follows another on its line
        bool IsSpace = false;
        bool Strikethrough = false;
        bool HasColor = false;
        Color OwnColor;
        int Sprite = -1;
        float X = 0.0f;  // pen position on its line, from the line's start
    };
    struct Line {
        uint32_t Begin = 0;
        uint32_t End = 0;  // items [Begin, End), trailing spaces included
        float Width = 0.0f;
        float Ascent = 0.0f;
        float Descent = 0.0f;
        float Pitch = 0.0f;  // from this baseline to the next
        float Baseline = 0.0f;
        float Left = 0.0f;
    };

    void MakeItems(std::string_view text, const TextSettings& settings, float size);
    void AddGlyphs(std::string_view text, uint32_t begin, uint32_t end, const RichStyle& style, float size,
                   Font& font);
    TextLayoutResult Arrange(const TextSettings& settings, float size);
    void Emit(const TextSettings& settings, std::vector<TextQuad>& quads);
    float PickBestFit(std::string_view text, const TextSettings& settings);

    std::vector<RichRun> m_Runs;
    std::vector<Item> m_Items;
    std::vector<Line> m_Lines;
};

// Lays text out for a text component in the world (or anywhere outside a canvas): the same layout as canvas
// labels, into quads in local units. Not reentrant (it shares one layout's buffers).
TextLayoutResult BuildTextQuads(std::string_view text, const TextSettings& settings, std::vector<TextQuad>& quads);

}  // namespace engine
