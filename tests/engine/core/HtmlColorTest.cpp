/*
 * Runs a table of color strings through ParseHtmlColor, checking both the returned flag and the
 * color written.
 */
#include "engine/core/HtmlColor.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlColorTest, ReadsTheFormsDesignersWrite) {
    struct Case {
        const char* Text;
        bool Parses;
        engine::Color Expected;
    };
    // Short forms double each digit: #0F08 reads as 00 FF 00 88, and hex 88 is 136, hence alpha
    // 136/255. Without alpha digits, alpha is 1.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}},     {"#00ff0080", true, {0, 1, 0, 128.0f / 255}},
        {"#F00", true, {1, 0, 0, 1}},        {"#0F08", true, {0, 1, 0, 136.0f / 255}},
        {"Red", true, {1, 0, 0, 1}},         {"grey", true, {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
        {"#12345", false, {}},               {"#GGGGGG", false, {}},
        {"", false, {}},                     {"reddish", false, {}},
    };
    for (const Case& c : cases) {
        // No case expects this color, so a failed parse that still wrote something would show.
        engine::Color color{0.25f, 0.25f, 0.25f, 0.25f};
        EXPECT_EQ(engine::ParseHtmlColor(c.Text, color), c.Parses) << c.Text;
        if (c.Parses)
            EXPECT_EQ(color, c.Expected) << c.Text;
        else
            EXPECT_EQ(color, (engine::Color{0.25f, 0.25f, 0.25f, 0.25f})) << c.Text;  // left unchanged
    }
}

}  // namespace
