/*
 * Checks how RichText::Parse cuts a marked-up string into runs and how RichText::ParseColor reads
 * hex colours. The table tests go through the local Parse, which calls the parser and lets
 * Describe turn the runs into one string, so a row is a plain comparison of text. Text runs hold
 * offsets into the source and no characters of their own, so the parsed source is needed again to
 * read them. Exact colours and very deep nesting are checked on the runs themselves, because the
 * compact form says less than a run does.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Color;
using engine::RichRun;
using engine::RichRunKind;
using engine::RichText;

// Runs written compactly: "T:text" for text, "S:N" for sprites, "B" for breaks, with style marks.
std::string Describe(std::string_view source, const std::vector<RichRun>& runs) {
    std::string out;
    for (const RichRun& run : runs) {
        if (!out.empty()) out += " | ";
        switch (run.Kind) {
            // Begin and End are a half-open range of the source, so this must be the very string
            // that was parsed.
            case RichRunKind::Text: out += "T:" + std::string(source.substr(run.Begin, run.End - run.Begin)); break;
            case RichRunKind::Sprite: out += "S:" + std::to_string(run.SpriteIndex); break;
            case RichRunKind::LineBreak: out += "B"; break;
        }
        if (run.Style.Strikethrough) out += " ~s";
        // The size is written only when it is not the default of 100 percent: "<size=80%>" gives "
        // @80%" and "<size=48>" gives " @48". The cast drops the fraction, so 12.5 shows as 12.
        if (!run.Style.SizeIsPercent || run.Style.Size != 100.0f)
            out += " @" + std::to_string(static_cast<int>(run.Style.Size)) + (run.Style.SizeIsPercent ? "%" : "");
        // Says only that a colour is set; two different colours look the same here.
        if (run.Style.HasColor) out += " #";
    }
    return out;
}

std::string Parse(std::string_view source) {
    std::vector<RichRun> runs;
    RichText::Parse(source, runs);
    return Describe(source, runs);
}

TEST(RichTextTest, EachTagChangesTheStyleOfWhatFollows) {
    struct Case {
        const char* Source;
        const char* Expected;
    };
    // Style tags make no run of their own, while sprites and breaks do. "\r\n" is one break and
    // leaves no "\r" in the text before it, and a break at the end has no empty text run after it.
    // Tag names match in either case.
    const Case cases[] = {
        {"plain", "T:plain"},
        {"", ""},
        {"<sprite=0> 120", "S:0 | T: 120"},
        {"x<sprite=12>", "T:x | S:12"},
        {"a<size=80%>b</size>c", "T:a | T:b @80% | T:c"},
        {"<size=120%>big", "T:big @120%"},
        {"<size=48>abs</size>", "T:abs @48"},
        {"<size=12.5>f", "T:f @12"},
        {"<s>gone</s> kept", "T:gone ~s | T: kept"},
        {"<color=#FF0000>red</color>", "T:red #"},
        {"<color=#FF000080>half</color>", "T:half #"},
        {"one<br>two", "T:one | B | T:two"},
        {"one<br/>two", "T:one | B | T:two"},
        {"one\ntwo", "T:one | B | T:two"},
        {"one\r\ntwo", "T:one | B | T:two"},
        {"end\n", "T:end | B"},
        {"<SIZE=50%>up</Size>", "T:up @50%"},
        {"<size=50%><sprite=1></size>", "S:1 @50%"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.Source), c.Expected) << c.Source;
}

TEST(RichTextTest, TagsNestAndCloseInnermostFirst) {
    // Nested percentages replace each other and do not multiply: b is at 200%, where 50% of 200%
    // would be 100% and leave no mark.
    EXPECT_EQ(Parse("<size=50%>a<size=200%>b</size>c</size>d"), "T:a @50% | T:b @200% | T:c @50% | T:d");
    // Strikethrough is not a toggle: the first closing tag ends only the inner one, so c is still
    // struck through.
    EXPECT_EQ(Parse("<s>a<s>b</s>c</s>d"), "T:a ~s | T:b ~s | T:c ~s | T:d");
    EXPECT_EQ(Parse("<s><size=80%>both</size></s>"), "T:both ~s @80%");

    std::vector<RichRun> runs;
    RichText::Parse("<color=#00FF00>g<color=#0000FF>b</color>g</color>w", runs);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].Style.TextColor, Color(0, 1, 0, 1));
    EXPECT_EQ(runs[1].Style.TextColor, Color(0, 0, 1, 1));
    EXPECT_EQ(runs[2].Style.TextColor, Color(0, 1, 0, 1));
    // With the outer tag closed the run has no colour at all, which leaves the choice to whoever
    // draws it.
    EXPECT_FALSE(runs[3].Style.HasColor);
}

TEST(RichTextTest, MalformedTagsAreShownAsText) {
    struct Case {
        const char* Source;
        const char* Expected;
    };
    // A tag that cannot be read stays in the text around it and does not split the run. In "<<s>>"
    // the first "<" is text, the "<s>" after it is a real tag, and so the last ">" is struck
    // through. A newline inside an unfinished tag still breaks the line.
    const Case cases[] = {
        {"a <b>bold</b>", "T:a <b>bold</b>"},
        {"<sprite=>x", "T:<sprite=>x"},
        {"<sprite=-1>", "T:<sprite=-1>"},
        {"<sprite=two>", "T:<sprite=two>"},
        {"<sprite=1.5>", "T:<sprite=1.5>"},
        {"<size=abc%>x", "T:<size=abc%>x"},
        {"<size=0>x", "T:<size=0>x"},
        {"<size=-5%>x", "T:<size=-5%>x"},
        {"<size=%>x", "T:<size=%>x"},
        {"<color=red>x", "T:<color=red>x"},
        {"<color=#12345>x", "T:<color=#12345>x"},
        {"<color=#GGGGGG>x", "T:<color=#GGGGGG>x"},
        {"<color=>x", "T:<color=>x"},
        {"3 < 4", "T:3 < 4"},
        {"<", "T:<"},
        {"<>", "T:<>"},
        {"x <size=50% y", "T:x <size=50% y"},
        {"<<s>>", "T:< | T:> ~s"},
        {"</br>", "T:</br>"},
        {"<s", "T:<s"},
        {"<size=50%\n>x", "T:<size=50% | B | T:>x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.Source), c.Expected) << c.Source;
}

TEST(RichTextTest, ClosingTagsWithNothingOpenAreDropped) {
    // A stray closing tag still ends the run before it, so the text comes as four runs of one
    // style and not as a single one.
    EXPECT_EQ(Parse("a</size>b</s>c</color>d"), "T:a | T:b | T:c | T:d");
}

TEST(RichTextTest, MarkupOffShowsTagsAndStillBreaksLines) {
    std::vector<RichRun> runs;
    const std::string_view source = "<s>x</s>\ny";
    RichText::Parse(source, runs, false);
    EXPECT_EQ(Describe(source, runs), "T:<s>x</s> | B | T:y");
}

TEST(RichTextTest, DeepNestingNeverOverflows) {
    std::string source;
    // The exact limit is not fixed here; 100 only has to exceed it, which the last check confirms
    // by finding an opening tag in the text.
    for (int i = 0; i < 100; ++i) source += "<size=90%>";
    source += "deep";
    for (int i = 0; i < 100; ++i) source += "</size>";
    std::vector<RichRun> runs;
    RichText::Parse(source, runs);
    ASSERT_FALSE(runs.empty());
    // The tags past the limit show as text; the word itself is still there.
    std::string shown;
    for (const RichRun& run : runs)
        if (run.Kind == RichRunKind::Text) shown += source.substr(run.Begin, run.End - run.Begin);
    EXPECT_NE(shown.find("deep"), std::string::npos);
    EXPECT_NE(shown.find("<size=90%>"), std::string::npos);
}

TEST(RichTextTest, ColoursParseBothLengths) {
    Color c;
    // Two hex digits make a channel, divided by 255: CC is 204, and 204 / 255 = 0.8. In the longer
    // form 33 is 51, an alpha of 0.2; without those digits alpha is 1.
    ASSERT_TRUE(RichText::ParseColor("#FFCC00", c));
    EXPECT_EQ(c, Color(1.0f, 0.8f, 0.0f, 1.0f));
    ASSERT_TRUE(RichText::ParseColor("#ffcc0033", c));
    EXPECT_FLOAT_EQ(c.a, 0.2f);
    EXPECT_FALSE(RichText::ParseColor("FFCC00", c));
    EXPECT_FALSE(RichText::ParseColor("#FFCC0", c));
}

}  // namespace
