#pragma once
// A label: text in a font, size and colour, aligned in the element's rect, with the markup of RichText.h
// (inline sprites come from Sprites). The layout is kept until the text, its settings, the rect, the canvas's
// scale or the font's atlas change; colour and alpha changes reuse it. Labels are not raycast targets unless
// told to be, so they never take the hits meant for the button or panel under them.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class Sprite;

class UiText final : public Graphic {
public:
    UiText();

    const std::string& Text() const { return m_Text; }
    void SetText(std::string_view text);
    // Null for the default font.
    const std::shared_ptr<Font>& GetFont() const { return m_Font; }
    void SetFont(std::shared_ptr<Font> font);
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size);
    UiAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(UiAlignment alignment);
    TextOverflow Overflow() const { return m_Overflow; }
    void SetOverflow(TextOverflow overflow);
    bool RichText() const { return m_RichText; }
    void SetRichText(bool rich);
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    bool BestFit() const { return m_BestFit; }
    void SetBestFit(bool bestFit);
    float MinSize() const { return m_MinSize; }
    float MaxSize() const { return m_MaxSize; }
    void SetBestFitSizes(float minSize, float maxSize);
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return m_Sprites; }
    void SetSprites(std::vector<std::shared_ptr<Sprite>> sprites);

    // The layout for the element's current rect: the size used (after best fit), lines and extent. Always
    // fitted to the rect, never a scaled one.
    const TextLayoutResult& Layout();
    // The layout drawn last: fitted, or the largest rect's scaled while the rect moves.
    const TextLayoutResult& DrawnLayout() const { return m_Result; }

    void Populate(UiDrawList& list, const Rect& rect, const Color& color, float pixelsPerUnit) override;

    template <class V>
    void Visit(V& v) {
        v.Field("Text", m_Text);
        v.Field("Font", m_Font);
        v.Field("FontSize", m_FontSize);
        v.Field("Color", m_Color);
        v.Field("Alignment", m_Alignment);
        v.Field("Overflow", m_Overflow);
        v.Field("RichText", m_RichText);
        v.Field("LineSpacing", m_LineSpacing);
        v.Field("BestFit", m_BestFit);
        v.Field("MinSize", m_MinSize);
        v.Field("MaxSize", m_MaxSize);
        v.Field("Sprites", m_Sprites);
        v.Field("RaycastTarget", m_RaycastTarget);
    }

private:
    Font* ResolveFont() const;
    // What the kept layout was made from, the rect aside; any difference lays the text out again.
    bool InputsAreCurrent(float pixelsPerUnit, const Font* font) const;
    void RememberInputs(float pixelsPerUnit, const Font* font);
    // `fitted`: lay out for the rect itself even while it is moving.
    void Rebuild(const Rect& rect, float pixelsPerUnit, bool fitted);
    TextLayoutResult LayOut(const Rect& rect, float pixelsPerUnit, Font* font, std::vector<TextQuad>& quads,
                            bool settled);
    // The kept best-fit layout, scaled into `rect` (down to nothing, up to c_GrowthRoom times), into m_Quads
    // and m_Result.
    void ScaleFit(const Rect& rect);
    static constexpr float c_GrowthRoom = 1.2f;

    std::string m_Text;
    std::shared_ptr<Font> m_Font;
    float m_FontSize = 36.0f;
    UiAlignment m_Alignment = UiAlignment::TopLeft;
    TextOverflow m_Overflow = TextOverflow::Wrap;
    bool m_RichText = true;
    float m_LineSpacing = 1.0f;
    bool m_BestFit = false;
    float m_MinSize = 10.0f;
    float m_MaxSize = 40.0f;
    std::vector<std::shared_ptr<Sprite>> m_Sprites;

    bool m_Built = false;
    std::string m_BuiltText;
    const Font* m_BuiltFont = nullptr;
    uint32_t m_BuiltGeneration = 0;
    float m_BuiltSize = 0.0f;
    UiAlignment m_BuiltAlignment = UiAlignment::TopLeft;
    TextOverflow m_BuiltOverflow = TextOverflow::Wrap;
    bool m_BuiltRichText = true;
    float m_BuiltLineSpacing = 1.0f;
    bool m_BuiltBestFit = false;
    float m_BuiltMinSize = 0.0f;
    float m_BuiltMaxSize = 0.0f;
    std::vector<std::shared_ptr<Sprite>> m_BuiltSprites;
    Rect m_BuiltRect;
    float m_BuiltScale = 0.0f;
    bool m_BuiltFitted = true;  // false: m_Quads are m_FitQuads scaled
    std::vector<TextQuad> m_Quads;
    TextLayoutResult m_Result;

    // The rect drawn last and the frame it was first drawn in: a rect still the same a frame later has settled.
    Rect m_SeenRect;
    uint64_t m_SeenSince = 0;
    // Best fit: the layout for the largest rect laid out for since the last change of settings (the text aside),
    // the one smaller rects scale.
    bool m_HasFit = false;
    bool m_FitCurrent = false;
    bool m_FitSettled = false;  // the rect stood still there: counters take their whole set at its size
    uint32_t m_FitGeneration = 0;
    Rect m_FitRect;
    std::vector<TextQuad> m_FitQuads;
    TextLayoutResult m_FitResult;
};

}  // namespace engine
