/*
 * Runs a Kit against a scripted HeadlessConsole, which stands in for the terminal. Steps queued
 * with press, pressEarly and check are used up as the kit reads keys, so each script has to be
 * queued before the call that consumes it. The tests then look at the returned keys, the presented
 * screen and the console's own clock and counters.
 */
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/kit.h"

#include <gtest/gtest.h>

namespace {

using namespace kit;

TEST(Kit, VideoModeFollowsTheConsoleAndPicksTheAttributeColumn) {
    HeadlessConsole colour(true);
    Kit withColour(colour);
    EXPECT_EQ(withColour.videoMode(), VIDEO_MODE_COLOUR80);
    EXPECT_EQ(withColour.attribute(ATTR_BAR), 0x71);
    withColour.setVideoMode(VIDEO_MODE_BW80);
    EXPECT_EQ(withColour.attribute(ATTR_BAR), MONO_REVERSE);
    withColour.present();
    EXPECT_TRUE(colour.shownMonochrome());

    HeadlessConsole mono(false);
    Kit withoutColour(mono);
    EXPECT_EQ(withoutColour.videoMode(), VIDEO_MODE_MONO);
    EXPECT_EQ(withoutColour.attribute(ATTR_BAR), MONO_REVERSE);
}

TEST(Kit, KeyReadShowsTheScreenFirst) {
    HeadlessConsole console;
    Kit kit(console);
    kit.clearScreen(ATTR_MENU_SCREEN);
    kit.screen().write(0, 0, "drawn", kit.attribute(ATTR_BAR));
    kit.placeCursor(3, 4);
    kit.showCursor();
    kit.setCursorShape(CursorShape::BLOCK);
    // The check is queued ahead of the key, so it sees the screen as presented when readKey starts
    // waiting.
    console.check([](const Screen& shown) {
        EXPECT_EQ(shown.text(0, 0, 5), "drawn");
        EXPECT_EQ(shown.at(1, 0).attr, 0x17);
        EXPECT_EQ(shown.cursor, (CursorState{true, 3, 4, CursorShape::BLOCK}));
    });
    console.press(key::F1);
    EXPECT_EQ(kit.readKey(), key::F1);
    // Without this, a check that never ran would go unnoticed, since its expectations sit inside
    // the callback.
    EXPECT_EQ(console.stepsLeft(), 0u);
}

TEST(Kit, TimedWaitRunsOnTheClockAndKeepsKeysTypedMeanwhile) {
    HeadlessConsole console;
    Kit kit(console);
    console.pressEarly('a').pressEarly(key::ENTER).press('b');
    // The wait counts in hundredths of a second: 200 must take at least 2 seconds and less than
    // 2.1 on the console's clock.
    kit.wait(200);
    EXPECT_GE(console.elapsed(), std::chrono::seconds(2));
    EXPECT_LT(console.elapsed(), std::chrono::milliseconds(2100));
    // Typed-ahead keys come first, in order, then what is typed later.
    EXPECT_EQ(kit.readKey(), 'a');
    EXPECT_EQ(kit.readKey(), key::ENTER);
    EXPECT_EQ(kit.readKey(), 'b');
}

// A terminal larger than the screen shows the screen's background around
// it: the attribute the screen was cleared in, or the one closed windows
// leave behind.
TEST(Kit, TheSurroundIsTheScreensBackground) {
    // With 30 rows the terminal has room under the 25-row screen; the default console at the end
    // has none.
    HeadlessConsole console(true, 30);
    Kit kit(console);
    EXPECT_TRUE(kit.hasRowBelow());
    kit.clearScreen(ATTR_SCREEN);
    EXPECT_EQ(kit.screen().surround, 0x07);
    kit.setBackgroundAttribute(ATTR_MENU_SCREEN);
    EXPECT_EQ(kit.screen().surround, 0x17);
    kit.setVideoMode(VIDEO_MODE_BW80);
    // Clearing again looks the attribute up in the monochrome column, so the surround becomes
    // MONO_NORMAL instead of 0x17.
    kit.clearScreen(ATTR_MENU_SCREEN);
    EXPECT_EQ(kit.screen().surround, MONO_NORMAL);
    HeadlessConsole exact;
    EXPECT_FALSE(Kit(exact).hasRowBelow());
}

TEST(Kit, BeepReachesTheConsole) {
    HeadlessConsole console;
    Kit kit(console);
    kit.beep();
    kit.beep();
    EXPECT_EQ(console.beeps(), 2);
}

} // namespace
