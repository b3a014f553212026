#pragma once
// Keyboard keys, numbered as the platform delivers them through IInputSink::OnKey: printable keys are their
// lower-case character ('a', '1', ' '), the others are 2^30 plus their key-position number. Game code names
// them and never needs the numbers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

inline constexpr int32_t c_PositionKeyBit = 1 << 30;

enum class Key : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = ' ',
    Quote = '\'',
    Comma = ',',
    Minus = '-',
    Period = '.',
    Slash = '/',
    Digit0 = '0', Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Semicolon = ';',
    Equals = '=',
    LeftBracket = '[',
    Backslash = '\\',
    RightBracket = ']',
    Backquote = '`',
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    F1 = c_PositionKeyBit | 58, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = c_PositionKeyBit | 73,
    Home,
    PageUp,
    End = c_PositionKeyBit | 77,
    PageDown,
    Right,
    Left,
    Down,
    Up,
    LeftControl = c_PositionKeyBit | 224,
    LeftShift,
    LeftAlt,
    RightControl = c_PositionKeyBit | 228,
    RightShift,
    RightAlt,
};

// "A", "space", "Escape", "F5", "Left", "LeftShift" (any letter case); none for anything else. Digits are
// "0".."9" or "Digit0".."Digit9", and "Enter" is Return.
std::optional<Key> KeyFromName(std::string_view name);
// The name KeyFromName reads back; empty for codes without one.
std::string_view KeyName(Key key);

}  // namespace engine
