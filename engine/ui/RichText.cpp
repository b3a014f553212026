/*
 * Splits label text into runs that refer to the source by byte range. Parse walks the text once;
 * at a complete tag it closes the text run so far and lets ApplyTag update the open sizes, colours
 * and strikethrough, from which the style of the following text is rebuilt. Sprites and line
 * breaks become runs of their own, while style tags leave no run and merely fall between ranges. A
 * tag that ApplyTag refuses is joined back into the surrounding text.
 */
#include "engine/ui/RichText.h"

#include "engine/core/HtmlColor.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr int c_MaxDepth = 32;

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The whole text must be a number: "12px" fails because parsing stops before the end. from_chars
// also reads "inf" and "nan", which the isfinite test turns away.
bool ParseNumber(std::string_view text, float& out) {
    if (text.empty() || text.front() == '+' || text.front() == '-') return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size() && std::isfinite(out);
}

// A minus sign gets through from_chars for an int, so negative indices are refused by the last
// test.
bool ParseIndex(std::string_view text, int& out) {
    if (text.empty()) return false;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && ptr == text.data() + text.size() && out >= 0;
}

// A small fixed stack: markup nested deeper than this is shown as text rather than growing anything.
template <class T>
struct Stack {
    T Items[c_MaxDepth];
    int Count = 0;
    bool Push(const T& v) {
        if (Count == c_MaxDepth) return false;
        Items[Count++] = v;
        return true;
    }
    // Popping an empty stack does nothing, which lets a stray closing tag pass without harm.
    void Pop() {
        if (Count > 0) --Count;
    }
};

// The open tags at the current point of the text. Sizes, colours and strikethrough are tracked
// apart, so tags of different kinds may close in any order. Current is derived from them and is
// stale until Recompute runs.
struct ParseState {
    Stack<RichStyle> Sizes;   // the style's size fields only
    Stack<Color> Colors;
    int StrikeDepth = 0;
    RichStyle Current;

    void Recompute() {
        // Starts from the defaults, so closing the last size or colour returns to the label's own.
        // Only the innermost entry counts: a 50% size inside another 50% size is 50% of the label,
        // not 25%.
        RichStyle s;
        if (Sizes.Count > 0) {
            s.Size = Sizes.Items[Sizes.Count - 1].Size;
            s.SizeIsPercent = Sizes.Items[Sizes.Count - 1].SizeIsPercent;
        }
        if (Colors.Count > 0) {
            s.HasColor = true;
            s.TextColor = Colors.Items[Colors.Count - 1];
        }
        s.Strikethrough = StrikeDepth > 0;
        Current = s;
    }
};

// NotATag tells Parse to keep the characters as text; the other results consume the tag.
enum class TagResult { NotATag, Style, Sprite, LineBreak };

// Applies the tag between '<' and '>' (exclusive) to the state.
TagResult ApplyTag(std::string_view tag, ParseState& state, int& spriteIndex) {
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) {
        const std::string_view name = tag.substr(1);
        if (EqualsNoCase(name, "size")) {
            state.Sizes.Pop();
        } else if (EqualsNoCase(name, "color")) {
            state.Colors.Pop();
        } else if (EqualsNoCase(name, "s")) {
            if (state.StrikeDepth > 0) --state.StrikeDepth;
        } else {
            // Refused before Recompute, with the state untouched.
            return TagResult::NotATag;
        }
        state.Recompute();
        return TagResult::Style;
    }

    const size_t equals = tag.find('=');
    const std::string_view name = tag.substr(0, equals);
    // Without '=' the name is the whole tag and the value is empty. hasValue keeps "size" apart
    // from "size=", though both end up refused.
    const std::string_view value = equals == std::string_view::npos ? std::string_view{} : tag.substr(equals + 1);
    const bool hasValue = equals != std::string_view::npos;

    if (!hasValue) {
        if (EqualsNoCase(name, "s")) {
            // Strikethrough needs only a counter, but it has the same nesting limit as the stacks.
            if (state.StrikeDepth == c_MaxDepth) return TagResult::NotATag;
            ++state.StrikeDepth;
            state.Recompute();
            return TagResult::Style;
        }
        if (EqualsNoCase(name, "br") || EqualsNoCase(name, "br/")) return TagResult::LineBreak;
        return TagResult::NotATag;
    }
    if (EqualsNoCase(name, "sprite")) {
        return ParseIndex(value, spriteIndex) ? TagResult::Sprite : TagResult::NotATag;
    }
    if (EqualsNoCase(name, "size")) {
        RichStyle size;
        float number = 0.0f;
        if (!value.empty() && value.back() == '%') {
            if (!ParseNumber(value.substr(0, value.size() - 1), number)) return TagResult::NotATag;
            size.SizeIsPercent = true;
        } else {
            if (!ParseNumber(value, number)) return TagResult::NotATag;
            size.SizeIsPercent = false;
        }
        // Zero is refused here; a minus sign already failed in ParseNumber.
        if (!(number > 0.0f)) return TagResult::NotATag;
        size.Size = number;
        // A full stack refuses the tag before anything changes, so it shows as text.
        if (!state.Sizes.Push(size)) return TagResult::NotATag;
        state.Recompute();
        return TagResult::Style;
    }
    if (EqualsNoCase(name, "color")) {
        Color color;
        if (!RichText::ParseColor(value, color) || !state.Colors.Push(color)) return TagResult::NotATag;
        state.Recompute();
        return TagResult::Style;
    }
    return TagResult::NotATag;
}

}  // namespace

bool RichText::ParseColor(std::string_view text, Color& out) {
    // Markup takes the long hexadecimal forms only, so "<color=red>" stays text as it always has.
    if (text.size() != 7 && text.size() != 9) return false;
    // The length alone would let a seven-letter word through, so the '#' is required as well.
    return text.front() == '#' && ParseHtmlColor(text, out);
}

// For "a<size=50%>b" the result is two text runs: bytes 0 to 1 in the default style and bytes 11
// to 12 at 50%.
void RichText::Parse(std::string_view source, std::vector<RichRun>& out, bool markup) {
    out.clear();
    ParseState state;
    const auto size = static_cast<uint32_t>(source.size());
    uint32_t runBegin = 0;

    // Closes the text from runBegin up to `end`; an empty range adds nothing. Callers move
    // runBegin on themselves afterwards. In "a<b>c" the run for "a" ends at 1, the refused tag
    // sets runBegin to 1, and the last flush stretches that run to 5 instead of adding another.
    auto flushText = [&](uint32_t end) {
        if (end > runBegin) {
            RichRun run;
            run.Begin = runBegin;
            run.End = end;
            run.Style = state.Current;
            // Text that only looked like a tag continues the run before it.
            if (!out.empty() && out.back().Kind == RichRunKind::Text && out.back().End == runBegin &&
                out.back().Style == run.Style) {
                out.back().End = end;
            } else {
                out.push_back(run);
            }
        }
    };
    // Callers flush pending text first, so runs stay in source order.
    auto pushMarker = [&](RichRunKind kind, uint32_t begin, uint32_t end, int sprite) {
        RichRun run;
        run.Kind = kind;
        run.Begin = begin;
        run.End = end;
        run.SpriteIndex = sprite;
        run.Style = state.Current;
        out.push_back(run);
    };

    uint32_t i = 0;
    while (i < size) {
        const char c = source[i];
        if (c == '\n' || c == '\r') {
            flushText(i);
            // "\r\n" is one break.
            const uint32_t next = (c == '\r' && i + 1 < size && source[i + 1] == '\n') ? i + 2 : i + 1;
            pushMarker(RichRunKind::LineBreak, i, next, -1);
            i = next;
            runBegin = i;
            continue;
        }
        if (c == '<' && markup) {
            // The tag ends at the first '>'; another '<' before it means this one is plain text.
            uint32_t close = i + 1;
            while (close < size && source[close] != '>' && source[close] != '<' && source[close] != '\n') ++close;
            // With no '>' found, nothing is flushed and the '<' is passed over like any other
            // character.
            if (close < size && source[close] == '>') {
                const std::string_view tag = source.substr(i + 1, close - i - 1);
                int sprite = -1;
                const uint32_t tagEnd = close + 1;
                // The text so far keeps the style it was written in.
                flushText(i);
                const TagResult result = ApplyTag(tag, state, sprite);
                if (result != TagResult::NotATag) {
                    if (result == TagResult::Sprite) pushMarker(RichRunKind::Sprite, i, tagEnd, sprite);
                    if (result == TagResult::LineBreak) pushMarker(RichRunKind::LineBreak, i, tagEnd, -1);
                    i = tagEnd;
                    runBegin = i;
                    continue;
                }
                // Not a tag: the text run simply goes on through it. flushText may have closed the run at the
                // '<'; continuing from there merges the rest back in (same style).
                runBegin = i;
            }
        }
        ++i;
    }
    // Text after the last tag or break has not been stored yet. An empty source, or one ending in
    // a break, adds nothing here.
    flushText(size);
}

}  // namespace engine
