#pragma once

/// The numbers by which keys are known. Letters and digits have the code of their capital or figure.
namespace quorin::KeyCode {

inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int ENTER = 13;
inline constexpr int COMMAND = 15;
inline constexpr int SHIFT = 16;
inline constexpr int CONTROL = 17;
inline constexpr int ALT = 18;
inline constexpr int CAPS_LOCK = 20;
inline constexpr int SPACE = 32;
inline constexpr int PAGE_UP = 33;
inline constexpr int PAGE_DOWN = 34;
inline constexpr int END = 35;
inline constexpr int HOME = 36;
inline constexpr int LEFT = 37;
inline constexpr int UP = 38;
inline constexpr int RIGHT = 39;
inline constexpr int DOWN = 40;
inline constexpr int INSERT = 45;
inline constexpr int DELETE = 46;
/// The other figures of the number pad follow in order.
inline constexpr int NUMPAD_0 = 96;
inline constexpr int NUMPAD_MULTIPLY = 106;
inline constexpr int NUMPAD_ADD = 107;
inline constexpr int NUMPAD_SUBTRACT = 109;
inline constexpr int NUMPAD_DECIMAL = 110;
inline constexpr int NUMPAD_DIVIDE = 111;
/// F2 to F12 follow in order.
inline constexpr int F1 = 112;
inline constexpr int SEMICOLON = 186;
inline constexpr int EQUAL = 187;
inline constexpr int COMMA = 188;
inline constexpr int MINUS = 189;
inline constexpr int PERIOD = 190;
inline constexpr int SLASH = 191;
inline constexpr int BACKQUOTE = 192;
inline constexpr int LEFT_BRACKET = 219;
inline constexpr int BACKSLASH = 220;
inline constexpr int RIGHT_BRACKET = 221;
inline constexpr int QUOTE = 222;
/// A phone's back key, and Escape on a keyboard.
inline constexpr int BACK = 16777238;

}  // namespace quorin::KeyCode
