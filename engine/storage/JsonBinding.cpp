#include "engine/storage/JsonBinding.h"

#include <charconv>

namespace engine {

double JsonNumberFromFloat(float value) {
    if (!std::isfinite(value)) return value;
    // fmt prints a float in the fewest digits that read back as that float. Read as a double, that decimal
    // almost always still rounds to the same float; for the rare one that does not (7.038531e-26 is one),
    // the float's exact value is written instead.
    char buffer[32];
    const char* end = fmt::format_to(buffer, "{}", value);
    double shortest = 0;
    const auto [rest, error] = std::from_chars(buffer, end, shortest);
    if (error != std::errc() || static_cast<float>(shortest) != value) return static_cast<double>(value);
    return shortest;
}

std::string_view JsonParseErrorText(const nlohmann::json::exception& error) {
    std::string_view text = error.what();
    if (const auto end = text.find("] "); text.starts_with("[json.exception.") && end != std::string_view::npos)
        text.remove_prefix(end + 2);
    return text;
}

std::string JsonToText(const nlohmann::ordered_json& json, JsonStyle style) {
    return json.dump(style == JsonStyle::Pretty ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
