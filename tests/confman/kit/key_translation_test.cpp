/*
 * Checks how raw terminal input becomes the kit's integer key codes along four routes: curses key
 * codes, typed characters, Alt with a character, and escape sequences. Each route yields an
 * optional that stays empty when the kit has no code for the input. Function and cursor keys give
 * negative codes and typed characters positive ones, so both share one int without clashing.
 */
#include "confman/kit/key_codes.h"
#include "confman/kit/terminal_console.h"
#include "confman/kit/typed_keys.h"

// Both macros must be defined before curses.h is included, because the header reads them then.
// NCURSES_NOMACROS keeps it from defining function-like macros that would clash with C++ names.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <gtest/gtest.h>

namespace {

using namespace kit;

struct TerminalKeyCase {
    int terminal;
    int kit;
};

TEST(KeyTranslation, TerminalFunctionKeysGiveScanCodes) {
    // The function keys sampled here form two runs: F1 to F10 give -(58 + n), so F5 is -63, and
    // F13 to F22 give -(71 + n), so F22 is -93.
    const TerminalKeyCase cases[] = {
        {KEY_F(1), -59},    {KEY_F(2), -60},  {KEY_F(5), -63},  {KEY_F(10), -68},  {KEY_F(13), -84},
        {KEY_F(14), -85},   {KEY_F(22), -93}, {KEY_UP, -72},    {KEY_DOWN, -80},   {KEY_LEFT, -75},
        {KEY_RIGHT, -77},   {KEY_PPAGE, -73}, {KEY_NPAGE, -81}, {KEY_IC, -82},     {KEY_DC, -83},
        {KEY_HOME, -71},    {KEY_END, -79},   {KEY_FIND, -71},  {KEY_SELECT, -79}, {KEY_ENTER, 13},
        {KEY_BACKSPACE, 8},
    };
    for (const TerminalKeyCase& c : cases) {
        EXPECT_EQ(translateTerminalKey(c.terminal), std::optional<int>(c.kit)) << c.terminal;
    }
    // Keys the kit has no code for are not passed on.
    for (int unknown : {KEY_F(11), KEY_F(12), KEY_F(23), KEY_MOUSE, KEY_BTAB, KEY_B2}) {
        EXPECT_EQ(translateTerminalKey(unknown), std::nullopt) << unknown;
    }
}

struct CharacterCase {
    char32_t typed;
    std::optional<int> kit;
};

TEST(KeyTranslation, TypedCharactersGiveCodePage437Bytes) {
    // Carriage return and line feed both give 13, and 0x08 and 0x7F both give 8, so Enter and
    // Backspace read the same whichever code the terminal sends.
    const CharacterCase cases[] = {
        {U'\r', 13},
        {U'\n', 13},
        {U'\b', 8},
        {0x7F, 8},
        {U'\t', 9},
        {0x1B, 27},
        {0x01, 1},
        {U'a', 'a'},
        {U'Z', 'Z'},
        {U' ', ' '},
        {U'é', 0x82},
        {U'Ç', 0x80},
        {U'ü', 0x81},
        {U'½', 0xAB},
        {U'─', 0xC4},
        {U'◄', 0x11},
        {U'█', 0xDB},
        {U'β', 0xE1}, // typed beta stands for sharp s
        {U'€', std::nullopt},
        {U'中', std::nullopt},
        {U'ő', std::nullopt},
    };
    for (const CharacterCase& c : cases) {
        EXPECT_EQ(typedCharacterKey(c.typed), c.kit) << std::hex << static_cast<int>(c.typed);
    }
}

TEST(KeyTranslation, AltWithADigitIsAFunctionKey) {
    EXPECT_EQ(altKey(U'1'), key::F1);
    EXPECT_EQ(altKey(U'2'), key::F2);
    EXPECT_EQ(altKey(U'9'), key::F9);
    EXPECT_EQ(altKey(U'0'), key::F10);
    EXPECT_EQ(altKey(U'a'), std::nullopt);
    EXPECT_EQ(altKey(U'['), std::nullopt);
}

TEST(KeyTranslation, HomeAndEndFromSequencesTheDescriptionLacks) {
    // The strings hold what follows the ESC byte, not the byte itself.
    EXPECT_EQ(escapeSequenceKey("[1~"), key::HOME);
    EXPECT_EQ(escapeSequenceKey("[4~"), key::END);
    EXPECT_EQ(escapeSequenceKey("[H"), key::HOME);
    EXPECT_EQ(escapeSequenceKey("OF"), key::END);
    EXPECT_EQ(escapeSequenceKey("[1;5A"), std::nullopt); // Ctrl-Up: no kit key
    EXPECT_EQ(escapeSequenceKey("[2"), std::nullopt);    // cut short
    EXPECT_EQ(escapeSequenceKey(""), std::nullopt);
}

} // namespace
