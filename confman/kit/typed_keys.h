// Key codes of what a terminal sends as characters (the terminal adapter
// turns its library's function-key codes into key codes itself).
#pragma once

#include <optional>
#include <string_view>

namespace kit {

// The key code of a typed character: Enter (carriage return or line feed)
// 13, Backspace (BS or DEL) 8, Tab 9, Esc 27, another control character its
// code, and any other character its code page 437 byte. Nothing when code
// page 437 has no byte for the character (the adapter then beeps).
std::optional<int> typedCharacterKey(char32_t c);

// The key that Alt with c gives: Alt-1 ... Alt-9 are F1 ... F9 and Alt-0 is
// F10, for terminals that keep F1 and F10 for themselves. Nothing for other
// characters.
std::optional<int> altKey(char32_t c);

// The key of an escape sequence that the terminal description does not name
// (the bytes after ESC, such as "[1~"): Home and End as xterm and tmux send
// them when the description in use expects other bytes. Nothing for others.
std::optional<int> escapeSequenceKey(std::string_view afterEscape);

} // namespace kit
