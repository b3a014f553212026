/*
 * Turns key names into key codes and back. Letters, digits and function keys have consecutive
 * codes, so they are handled by adding or subtracting the first key of their run, while the
 * remaining keys are searched for one by one in a table of code and name pairs. Reading a name
 * ignores letter case; writing one gives a single spelling that reads back to the same code.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {

struct NamedKey {
    Key Code;
    std::string_view Name;
};

// A key outside the letter, digit and function runs needs a row here, or neither direction knows
// it; Key::None has none.
constexpr NamedKey c_Named[] = {
    {Key::Backspace, "Backspace"},     {Key::Tab, "Tab"},
    {Key::Return, "Return"},           {Key::Escape, "Escape"},
    {Key::Space, "Space"},             {Key::Quote, "Quote"},
    {Key::Comma, "Comma"},             {Key::Minus, "Minus"},
    {Key::Period, "Period"},           {Key::Slash, "Slash"},
    {Key::Semicolon, "Semicolon"},     {Key::Equals, "Equals"},
    {Key::LeftBracket, "LeftBracket"}, {Key::Backslash, "Backslash"},
    {Key::RightBracket, "RightBracket"}, {Key::Backquote, "Backquote"},
    {Key::Delete, "Delete"},           {Key::Insert, "Insert"},
    {Key::Home, "Home"},               {Key::PageUp, "PageUp"},
    {Key::End, "End"},                 {Key::PageDown, "PageDown"},
    {Key::Right, "Right"},             {Key::Left, "Left"},
    {Key::Down, "Down"},               {Key::Up, "Up"},
    {Key::LeftControl, "LeftControl"}, {Key::LeftShift, "LeftShift"},
    {Key::LeftAlt, "LeftAlt"},         {Key::RightControl, "RightControl"},
    {Key::RightShift, "RightShift"},   {Key::RightAlt, "RightAlt"},
};

// Names of the keys that follow a pattern ("A".."Z", "Digit0".."Digit9", "F1".."F12"), built once.
constexpr std::array<std::string_view, 26> c_Letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                        "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::array<std::string_view, 10> c_Digits = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                                       "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
constexpr std::array<std::string_view, 12> c_Functions = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                          "F7", "F8", "F9", "F10", "F11", "F12"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char matters because std::tolower is undefined for negative values
        // other than EOF, and a plain char can be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        // Printable keys are numbered by their lower-case character, so 'W' becomes 'w', which
        // already is Key::W.
        if (c >= 'a' && c <= 'z') return static_cast<Key>(c);
        if (c >= '0' && c <= '9') return static_cast<Key>(c);
    }
    // Enter is accepted on input only; KeyName gives Return.
    if (EqualsIgnoringCase(name, "Enter")) return Key::Return;
    for (size_t i = 0; i < c_Digits.size(); ++i)
        if (EqualsIgnoringCase(name, c_Digits[i])) return static_cast<Key>(static_cast<int32_t>(Key::Digit0) + i);
    // "F5" matches at index 4, and F1 plus 4 is Key::F5. A lone "F" has already returned as the
    // letter.
    for (size_t i = 0; i < c_Functions.size(); ++i)
        if (EqualsIgnoringCase(name, c_Functions[i])) return static_cast<Key>(static_cast<int32_t>(Key::F1) + i);
    for (const NamedKey& k : c_Named)
        if (EqualsIgnoringCase(name, k.Name)) return k.Code;
    return std::nullopt;
}

std::string_view KeyName(Key key) {
    const auto code = static_cast<int32_t>(key);
    // Holds only while the enumerators from A to Z stay consecutive: Key::C is 99, and 99 - 97
    // gives index 2.
    if (key >= Key::A && key <= Key::Z) return c_Letters[static_cast<size_t>(code - static_cast<int32_t>(Key::A))];
    if (key >= Key::Digit0 && key <= Key::Digit9)
        return c_Digits[static_cast<size_t>(code - static_cast<int32_t>(Key::Digit0))];
    if (key >= Key::F1 && key <= Key::F12)
        return c_Functions[static_cast<size_t>(code - static_cast<int32_t>(Key::F1))];
    for (const NamedKey& k : c_Named)
        if (k.Code == key) return k.Name;
    return {};
}

}  // namespace engine
