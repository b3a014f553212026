/*
 * Reads stored date text strictly, without checking that the number is a possible date.
 */
#include "game/foundation/Time/BinaryDate.h"

#include <charconv>

namespace OstrelPackages::Tech {

std::optional<int64_t> BinaryDate::Parse(std::string_view text) {
    int64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first non-digit, so "12x" fails the end check.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace OstrelPackages::Tech
