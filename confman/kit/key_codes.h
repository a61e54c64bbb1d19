// The key codes that the kit's key reading returns.
//
// A plain key is its character code in code page 437 (0-255). An extended
// key is minus the scan code that a PC keyboard gives it, so function and
// cursor keys are negative and never collide with characters.
#pragma once

namespace kit::key {

inline constexpr int BACKSPACE = 8;
inline constexpr int TAB = 9;
inline constexpr int ENTER = 13;
inline constexpr int ESC = 27;

// F1 -59 ... F10 -68.
constexpr int functionKey(int n) {
    return -(58 + n);
}
// Shift-F1 -84 ... Shift-F10 -93.
constexpr int shiftFunctionKey(int n) {
    return -(83 + n);
}

inline constexpr int F1 = functionKey(1);
inline constexpr int F2 = functionKey(2);
inline constexpr int F3 = functionKey(3);
inline constexpr int F4 = functionKey(4);
inline constexpr int F5 = functionKey(5);
inline constexpr int F6 = functionKey(6);
inline constexpr int F7 = functionKey(7);
inline constexpr int F8 = functionKey(8);
inline constexpr int F9 = functionKey(9);
inline constexpr int F10 = functionKey(10);
inline constexpr int SHIFT_F1 = shiftFunctionKey(1);
inline constexpr int SHIFT_F2 = shiftFunctionKey(2);
inline constexpr int SHIFT_F10 = shiftFunctionKey(10);

inline constexpr int HOME = -71;
inline constexpr int UP = -72;
inline constexpr int PGUP = -73;
inline constexpr int LEFT = -75;
inline constexpr int RIGHT = -77;
inline constexpr int END = -79;
inline constexpr int DOWN = -80;
inline constexpr int PGDN = -81;
inline constexpr int INS = -82;
inline constexpr int DEL = -83;

static_assert(F10 == -68 && SHIFT_F1 == -84 && SHIFT_F10 == -93);

} // namespace kit::key
