/*
 * Loads a TrueType font through stb_truetype, answers metric queries and rasterises glyphs into
 * the font's atlas. Init must succeed before anything else is called, which Load and FromBytes
 * ensure by handing out a font only afterwards. Metrics are held per unit of em size and
 * multiplied by the size asked for. Lookup turns a codepoint into a cached glyph index and
 * advance, and both the metric calls and Raster build on it. Rasterised glyphs are cached per
 * atlas generation, and the cache is emptied whenever the generation moves on.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

struct Font::Info {
    stbtt_fontinfo Font{};
};

namespace {

constexpr const char* c_SystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* c_ContentDefaultFont = "Fonts/DejaVuSans.ttf";

// The glyph index sits above the low 16 bits, which hold the pixel size; callers clamp that to
// 1..256, so the two never overlap. Glyph 36 at 40 px gives 36 * 65536 + 40 = 2359336.
uint64_t RasterKey(int glyph, int pixelSize) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(glyph)) << 16) | static_cast<uint64_t>(pixelSize);
}

}  // namespace

// Defined here because destroying the unique_ptr needs the complete Info, which the header only
// declares.
Font::~Font() = default;

// Tries the content folder named by the environment, then "content" under the working directory.
// The system path is returned unchecked, so its absence shows up when Load fails.
std::filesystem::path Font::DefaultFontFile() {
    std::error_code ec;
    if (const char* content = std::getenv("SHAVINGS_CONTENT_DIR"); content && *content) {
        const std::filesystem::path candidate = std::filesystem::path(content) / c_ContentDefaultFont;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    const std::filesystem::path local = std::filesystem::path("content") / c_ContentDefaultFont;
    if (std::filesystem::is_regular_file(local, ec)) return local;
    return c_SystemDefaultFont;
}

const std::shared_ptr<Font>& Font::Default() {
    // Runs once; a null result is kept as well, so a failed load is not tried again.
    static const std::shared_ptr<Font> font = [] {
        auto loaded = Load(DefaultFontFile());
        if (!loaded) Log::Error("The default font is missing: text will not be drawn (install fonts-dejavu-core)");
        return loaded;
    }();
    return font;
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadFile(file, c_ReadContent);
    if (!text) {
        Log::Error("Font '{}' could not be opened", file.string());
        return nullptr;
    }
    return FromBytes(std::vector<uint8_t>(text->begin(), text->end()), file.stem().string());
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, std::string name) {
    std::shared_ptr<Font> font(new Font());
    if (!font->Init(std::move(bytes), std::move(name))) return nullptr;
    return font;
}

bool Font::Init(std::vector<uint8_t> bytes, std::string name) {
    m_Name = std::move(name);
    // Stored before stb parses it, because stbtt_fontinfo keeps a pointer into this buffer; the
    // bytes must stay in place for the font's lifetime.
    m_Bytes = std::move(bytes);
    m_Info = std::make_unique<Info>();
    const int offset = m_Bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(m_Bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&m_Info->Font, m_Bytes.data(), offset)) {
        Log::Error("Font '{}' is not a TrueType font", m_Name);
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&m_Info->Font, &ascent, &descent, &gap);
    // The scale for a 1 pixel em, so one over the font's units per em. With 2048 units, an ascent
    // of 1901 becomes 0.928, and Ascent(40) returns about 37.1.
    m_UnitsToEm = stbtt_ScaleForMappingEmToPixels(&m_Info->Font, 1.0f);
    m_Ascent = static_cast<float>(ascent) * m_UnitsToEm;
    m_Descent = static_cast<float>(descent) * m_UnitsToEm;
    m_LineGap = static_cast<float>(gap) * m_UnitsToEm;
    // Marks the entry as not looked up yet. The default 0 cannot do that, as it is the index of
    // the font's missing-glyph shape.
    for (char32_t c = 0; c < 128; ++c) m_Ascii[c].Glyph = -1;
    return true;
}

// Fills the caches on first use, even for codepoints the font lacks, which get glyph 0. The
// reference stays valid as more are added, since unordered_map does not move its elements.
const Font::CodepointInfo& Font::Lookup(char32_t codepoint) const {
    CodepointInfo* info;
    if (codepoint < 128) {
        info = &m_Ascii[codepoint];
        if (info->Glyph >= 0) return *info;
    } else {
        auto [it, added] = m_Codepoints.try_emplace(codepoint);
        info = &it->second;
        if (!added) return *info;
    }
    info->Glyph = stbtt_FindGlyphIndex(&m_Info->Font, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&m_Info->Font, info->Glyph, &advance, &bearing);
    info->Advance = static_cast<float>(advance) * m_UnitsToEm;
    return *info;
}

bool Font::HasGlyph(char32_t codepoint) const { return Lookup(codepoint).Glyph != 0; }

float Font::Advance(char32_t codepoint, float size) const { return Lookup(codepoint).Advance * size; }

float Font::Kerning(char32_t left, char32_t right, float size) const {
    const int kern = stbtt_GetGlyphKernAdvance(&m_Info->Font, Lookup(left).Glyph, Lookup(right).Glyph);
    return static_cast<float>(kern) * m_UnitsToEm * size;
}

// The pointer refers into m_Raster, so it holds until a later call starts a new atlas generation
// and the cache is cleared. A size outside 1..256 is clamped, not refused.
const Font::Glyph* Font::RasterGlyph(char32_t codepoint, int pixelSize, bool counter) {
    pixelSize = std::clamp(pixelSize, 1, c_MaxPixelSize);
    if (m_RasterGeneration != m_Atlas.Generation()) {
        m_Raster.clear();
        m_RasterGeneration = m_Atlas.Generation();
    }
    const int glyph = Lookup(codepoint).Glyph;
    if (auto it = m_Raster.find(RasterKey(glyph, pixelSize)); it != m_Raster.end()) return &it->second;
    // Prepared first, so a new atlas generation the set may start cannot drop the glyph returned.
    if (counter && codepoint >= U'0' && codepoint <= U'9') PrepareGlyphs(c_CounterCharacters, pixelSize);
    return Raster(codepoint, pixelSize);
}

void Font::PrepareGlyphs(std::string_view characters, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, c_MaxPixelSize);
    for (const char c : characters)
        if (static_cast<unsigned char>(c) < 128) Raster(static_cast<char32_t>(c), pixelSize);
}

const Font::Glyph* Font::Raster(char32_t codepoint, int pixelSize) {
    if (m_RasterGeneration != m_Atlas.Generation()) {
        m_Raster.clear();
        m_RasterGeneration = m_Atlas.Generation();
    }
    const int glyph = Lookup(codepoint).Glyph;
    const uint64_t key = RasterKey(glyph, pixelSize);
    if (auto it = m_Raster.find(key); it != m_Raster.end()) return &it->second;

    const float scale = stbtt_ScaleForMappingEmToPixels(&m_Info->Font, static_cast<float>(pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&m_Info->Font, glyph, scale, scale, &x0, &y0, &x1, &y1);
    Glyph result;
    const int width = x1 - x0;
    const int height = y1 - y0;
    if (width > 0 && height > 0 && !stbtt_IsGlyphEmpty(&m_Info->Font, glyph)) {
        int ax = 0, ay = 0;
        if (!m_Atlas.Allocate(width, height, ax, ay)) {
            // Whatever was placed before is dropped with the old generation; the caller lays out again.
            if (!m_Atlas.MakeRoom() || !m_Atlas.Allocate(width, height, ax, ay)) {
                Log::Error("Font '{}': glyph U+{:04X} at {} px does not fit the atlas", m_Name,
                           static_cast<uint32_t>(codepoint), pixelSize);
                return nullptr;
            }
            // The old entries' texture coordinates belong to the previous generation. Recording
            // the new one here also matters: otherwise the next call would see a mismatch and drop
            // the glyph about to be added.
            m_Raster.clear();
            m_RasterGeneration = m_Atlas.Generation();
        }
        m_Scratch.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        stbtt_MakeGlyphBitmap(&m_Info->Font, m_Scratch.data(), width, height, width, scale, scale, glyph);
        m_Atlas.Write(ax, ay, width, height, m_Scratch.data(), width);
        // stb measures y downwards and the box is y up, so the bottom edge is -y1: with y0 = -30
        // and y1 = 8 the box starts at -8 and is 38 tall.
        result.Box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(width),
                      static_cast<float>(height)};
        result.Uv = m_Atlas.UvOf(ax, ay, width, height);
        result.Empty = false;
    }
    // Glyphs with nothing to draw are cached too, with Empty still true, and take no atlas space.
    // A glyph that did not fit returned earlier and is tried again next time.
    return &m_Raster.emplace(key, result).first->second;
}

}  // namespace engine
