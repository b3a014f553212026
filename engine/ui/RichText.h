#pragma once
// The inline markup of labels, turned into runs of one style each. Pure: no font, no allocation beyond the
// caller's vector.
//
//     <sprite=N>           the label's N-th sprite, inline, as tall as the text around it
//     <size=N%> <size=N>   a percentage of the label's size, or a size in units; </size> goes back
//     <s> </s>             strikethrough
//     <color=#RRGGBB>      also #RRGGBBAA; </color> goes back
//     <br> or a newline    line break
//
// Tag names are read in any letter case. Anything that is not one of these tags, well formed (an unknown
// tag, a bad value, a "<" without its ">"), is shown as the text it is. A closing tag with nothing open is
// dropped.

#include "engine/core/Types.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class RichRunKind : uint8_t { Text, Sprite, LineBreak };

struct RichStyle {
    float Size = 100.0f;     // with SizeIsPercent, of the label's size; otherwise in units
    bool SizeIsPercent = true;
    bool HasColor = false;   // otherwise the label's colour
    Color TextColor;
    bool Strikethrough = false;

    float SizeFor(float baseSize) const { return SizeIsPercent ? baseSize * Size * 0.01f : Size; }
    bool operator==(const RichStyle&) const = default;
};

struct RichRun {
    RichRunKind Kind = RichRunKind::Text;
    uint32_t Begin = 0;  // bytes of the source: the characters of a text run, the tag of a sprite
    uint32_t End = 0;
    int SpriteIndex = -1;
    RichStyle Style;
};

class RichText {
public:
    // Replaces `out` with the runs of `source`. Without markup, the whole text (newlines still break) is one
    // style.
    static void Parse(std::string_view source, std::vector<RichRun>& out, bool markup = true);

    // "#RRGGBB" or "#RRGGBBAA" (read by engine/core/HtmlColor.h).
    static bool ParseColor(std::string_view text, Color& out);
};

}  // namespace engine
