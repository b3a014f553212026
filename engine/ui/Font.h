#pragma once
// A TrueType font read with stb_truetype: metrics for laying text out and glyphs rasterised on demand into
// the font's atlas. Sizes are em sizes in layout units (canvas units on a canvas): a size of 40 makes the
// font's em square 40 units tall, as a font size means in typesetting.
//
// The default font is DejaVu Sans. It is read from "Fonts/DejaVuSans.ttf" in the content folder when that
// file exists (so a build can ship its own), otherwise from the system's fonts-dejavu-core package.

#include "engine/ui/FontAtlas.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Font {
public:
    // Null, with an error naming the file, when it cannot be read or is not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& file);
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, std::string name);
    // DejaVu Sans, loaded on first use; null (with one error) when it cannot be found.
    static const std::shared_ptr<Font>& Default();
    static std::filesystem::path DefaultFontFile();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return m_Name; }

    // Above the baseline, below it (negative) and the gap between lines, for an em size.
    float Ascent(float size) const { return m_Ascent * size; }
    float Descent(float size) const { return m_Descent * size; }
    float LineGap(float size) const { return m_LineGap * size; }
    float LineHeight(float size) const { return (m_Ascent - m_Descent + m_LineGap) * size; }

    bool HasGlyph(char32_t codepoint) const;
    float Advance(char32_t codepoint, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;

    struct Glyph {
        Rect Box;   // pixels at the rasterised size, relative to the pen on the baseline, y up
        Rect Uv;
        bool Empty = true;  // nothing to draw (a space)
    };
    // The glyph rasterised at an em size in pixels, placed in the atlas on first use. Null when it cannot be
    // placed even in an empty atlas. May start a new atlas generation (see FontAtlas). With `counter`, the
    // first digit met at a size brings the rest of c_CounterCharacters with it, so a counter laid out once
    // changes its value without rasterising again.
    const Glyph* RasterGlyph(char32_t codepoint, int pixelSize, bool counter = false);
    // Rasterises each of the (ASCII) `characters` at the size now, ahead of showing them.
    void PrepareGlyphs(std::string_view characters, int pixelSize);
    // What counters show: digits, signs, separators and the multipliers' and fractions' marks.
    static constexpr std::string_view c_CounterCharacters = "0123456789 +-.,:/%xX";

    FontAtlas& Atlas() { return m_Atlas; }
    const FontAtlas& Atlas() const { return m_Atlas; }
    static constexpr int c_MaxPixelSize = 256;

private:
    struct Info;
    struct CodepointInfo {
        int Glyph = 0;
        float Advance = 0.0f;  // per unit of em size
    };

    Font() = default;
    bool Init(std::vector<uint8_t> bytes, std::string name);
    const CodepointInfo& Lookup(char32_t codepoint) const;
    const Glyph* Raster(char32_t codepoint, int pixelSize);

    std::string m_Name;
    std::vector<uint8_t> m_Bytes;
    std::unique_ptr<Info> m_Info;
    float m_UnitsToEm = 0.0f;
    float m_Ascent = 0.0f;
    float m_Descent = 0.0f;
    float m_LineGap = 0.0f;

    mutable CodepointInfo m_Ascii[128];
    mutable std::unordered_map<char32_t, CodepointInfo> m_Codepoints;
    std::unordered_map<uint64_t, Glyph> m_Raster;
    uint32_t m_RasterGeneration = 0;
    std::vector<uint8_t> m_Scratch;
    FontAtlas m_Atlas;
};

}  // namespace engine
