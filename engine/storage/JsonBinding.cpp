#include "engine/storage/JsonBinding.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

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

namespace {

// nlohmann's own document builder, with a bound on the nesting and a record of where the text was refused.
class BoundedJsonBuilder {
public:
    using Json = nlohmann::json;

    BoundedJsonBuilder(Json& root, std::string_view text, int maxDepth)
        : m_Builder(root, /*allow_exceptions=*/false), m_Text(text), m_MaxDepth(maxDepth) {}

    bool null() { return Value() && m_Builder.null(); }
    bool boolean(bool value) { return Value() && m_Builder.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return Value() && m_Builder.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return Value() && m_Builder.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return Value() && m_Builder.number_float(value, text);
    }
    bool string(Json::string_t& value) { return Value() && m_Builder.string(value); }
    bool binary(Json::binary_t& value) { return Value() && m_Builder.binary(value); }
    bool start_object(std::size_t size) { return Enter(false) && m_Builder.start_object(size); }
    bool key(Json::string_t& name) {
        m_Frames.back().Key = name;
        return m_Builder.key(name);
    }
    bool end_object() {
        m_Frames.pop_back();
        return m_Builder.end_object();
    }
    bool start_array(std::size_t size) { return Enter(true) && m_Builder.start_array(size); }
    bool end_array() {
        m_Frames.pop_back();
        return m_Builder.end_array();
    }

    template <class Exception>
    bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Exception& exception) {
        std::string_view message = JsonParseErrorText(exception);
        // A syntax error names its line and column already; a number out of range does not.
        if (std::is_same_v<Exception, nlohmann::json::parse_error>)
            m_Error = message;
        else
            m_Error = fmt::format("{} at {}{}", message, Place(position), Field());
        return false;
    }

    std::string& Error() { return m_Error; }

private:
    struct Frame {
        bool IsArray = false;
        std::size_t Count = 0;  // elements begun, in an array
        std::string Key;        // the member being read, in an object
    };

    bool Value() {
        if (!m_Frames.empty() && m_Frames.back().IsArray) ++m_Frames.back().Count;
        return true;
    }

    bool Enter(bool isArray) {
        if (static_cast<int>(m_Frames.size()) >= m_MaxDepth) {
            m_Error = fmt::format("nested deeper than {} levels{}", m_MaxDepth, Field());
            return false;
        }
        Value();
        m_Frames.push_back({isArray, 0, {}});
        return true;
    }

    // "line 3, column 12" of the byte where the parser stopped.
    std::string Place(std::size_t position) const {
        const std::string_view before = m_Text.substr(0, std::min(position, m_Text.size()));
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column = lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1;
        return fmt::format("line {}, column {}", line, column);
    }

    // " in 'Levels[2].Speed'": the value being read when the parser stopped; empty at the top level.
    std::string Field() const {
        std::string path;
        for (std::size_t i = 0; i < m_Frames.size(); ++i) {
            const Frame& frame = m_Frames[i];
            if (frame.IsArray) {
                // The last frame's element has not begun yet; an outer frame's has.
                const std::size_t index = i + 1 == m_Frames.size() ? frame.Count : frame.Count - 1;
                path += fmt::format("[{}]", index);
            } else {
                if (frame.Key.empty()) break;
                if (!path.empty()) path += '.';
                path += frame.Key;
            }
        }
        if (path.empty()) return {};
        // The far end of a deep path says nothing a person can use.
        constexpr std::size_t c_Shown = 80;
        if (path.size() > c_Shown) path = path.substr(0, c_Shown) + "...";
        return fmt::format(" in '{}'", path);
    }

    nlohmann::detail::json_sax_dom_parser<Json> m_Builder;
    std::string_view m_Text;
    int m_MaxDepth;
    std::vector<Frame> m_Frames;
    std::string m_Error;
};

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error, const JsonParseOptions& options) {
    nlohmann::json root;
    BoundedJsonBuilder builder(root, text, options.MaxDepth);
    const bool parsed = nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                                  /*strict=*/true, options.IgnoreComments);
    if (!parsed) {
        error = std::move(builder.Error());
        if (error.empty()) error = "not valid JSON";
        return std::nullopt;
    }
    return root;
}

std::string JsonToText(const nlohmann::ordered_json& json, JsonStyle style) {
    return json.dump(style == JsonStyle::Pretty ? 4 : -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine
