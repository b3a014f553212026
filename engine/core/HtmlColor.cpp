/*
 * Turns a colour written as text into a Color whose channels run from 0 to 1. Text without a
 * leading '#' is looked up whole in a table of names; otherwise the digits after it are decoded
 * channel by channel. The output is written only after the whole text has been accepted, so a bad
 * digit near the end still leaves it unchanged.
 */
#include "engine/core/HtmlColor.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view Name;
    Color Value;
};

constexpr std::array<NamedColor, 22> c_Names = {{
    {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},          {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160.0f / 255, 1}}, {"lightblue", {173.0f / 255, 216.0f / 255, 230.0f / 255, 1}},
    {"purple", {128.0f / 255, 0, 128.0f / 255, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},      {"magenta", {1, 0, 1, 1}},       {"white", {1, 1, 1, 1}},
    {"silver", {192.0f / 255, 192.0f / 255, 192.0f / 255, 1}}, {"grey", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}},
    {"gray", {128.0f / 255, 128.0f / 255, 128.0f / 255, 1}}, {"black", {0, 0, 0, 1}},
    {"orange", {1, 165.0f / 255, 0, 1}}, {"brown", {165.0f / 255, 42.0f / 255, 42.0f / 255, 1}},
    {"maroon", {128.0f / 255, 0, 0, 1}}, {"green", {0, 128.0f / 255, 0, 1}},
    {"olive", {128.0f / 255, 128.0f / 255, 0, 1}}, {"navy", {0, 0, 128.0f / 255, 1}},
    {"teal", {0, 128.0f / 255, 128.0f / 255, 1}},
}};

// Lowers only a, so every name in c_Names must be written in lower case to be found.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

bool ParseHtmlColor(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text.front() != '#') {
        for (const NamedColor& named : c_Names)
            if (SameName(text, named.Name)) {
                out = named.Value;
                return true;
            }
        return false;
    }
    const std::string_view digits = text.substr(1);
    const bool shortForm = digits.size() == 3 || digits.size() == 4;
    if (!shortForm && digits.size() != 6 && digits.size() != 8) return false;
    // Characters per channel: "#F80" has three channels of one digit, "#FF8800" three of two.
    const size_t width = shortForm ? 1 : 2;
    // Starting at 1 leaves alpha opaque when the text has only three channels.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i * width < digits.size(); ++i) {
        int value = 0;
        for (size_t k = 0; k < width; ++k) {
            const int d = HexDigit(digits[i * width + k]);
            if (d < 0) return false;
            value = value * 16 + d;
        }
        // Multiplying by 17 (0x11) repeats the digit: "8" gives 136 = 0x88, and "F" gives 255, so
        // full brightness is reachable.
        if (shortForm) value *= 17;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace engine
