/*
 * Keeps one snapshot of the display state, while the characters go into a buffer that the caller
 * owns. A later save overwrites the snapshot, and a restore does not use it up, so it can be
 * repeated with the same buffer.
 */
#include "dbaux/screen_save.h"

#include <cstring>

namespace dbaux {

namespace {

constexpr std::uint8_t MONOCHROME_MODE = 7;
constexpr std::uint8_t SIGNAL_OFF = 0x21; // 80 x 25 text, blinking, video off
constexpr std::uint8_t SIGNAL_ON = 0x29;  // 80 x 25 text, blinking, video on

// A real adapter always comes back to the retrace; a port layer that never
// did must not hang the program, so each wait gives up after this many reads.
constexpr int MAX_STATUS_READS = 1 << 16;

} // namespace

FarPtr screenAddress(std::uint8_t mode, std::uint8_t page) {
    return FarPtr{static_cast<std::uint16_t>(page * PAGE_BYTES),
                  mode == MONOCHROME_MODE ? MONO_SEGMENT : COLOUR_SEGMENT};
}

void ScreenSave::save_screen(std::span<std::uint8_t, SCREEN_BYTES> buffer) {
    const VideoModeInfo info = bios_.readVideoMode();
    // The BIOS keeps a cursor position for each page, so the active page must be known before the
    // cursor is read.
    const CursorInfo cursor = bios_.readCursor(info.page);
    saved_ = SavedScreen{info.mode, info.page, cursor.shape, cursor.position};
    haveSaved_ = true;
    const bool colour = info.mode != MONOCHROME_MODE;
    if (colour) {
        display_off();
    }
    if (const auto text = area_.at(screenAddress(info.mode, info.page), SCREEN_BYTES)) {
        std::memcpy(buffer.data(), text->data(), SCREEN_BYTES);
    }
    if (colour) {
        display_on();
    }
}

bool ScreenSave::restore_screen(std::span<const std::uint8_t, SCREEN_BYTES> buffer) {
    if (!haveSaved_) {
        return false;
    }
    // AreaVideoBios::setVideoMode blanks the text, zeroes the cursor positions and returns to page
    // 0, so it must run before the other steps.
    if (bios_.readVideoMode().mode != saved_.mode) {
        bios_.setVideoMode(saved_.mode);
    }
    bios_.setCursorShape(saved_.cursorShape);
    bios_.setCursorPosition(saved_.page, saved_.cursorPosition);
    bios_.selectPage(saved_.page);
    const bool colour = saved_.mode != MONOCHROME_MODE;
    if (colour) {
        display_off();
    }
    if (const auto text = area_.at(screenAddress(saved_.mode, saved_.page), SCREEN_BYTES)) {
        std::memcpy(text->data(), buffer.data(), SCREEN_BYTES);
    }
    if (colour) {
        display_on();
    }
    return true;
}

void ScreenSave::display_off() {
    int reads = 0;
    // A retrace already under way is let pass, so that the second loop catches the start of a new
    // one. With AreaPorts at the beginning of its cycle the reads are set, set, clear, then clear,
    // clear, set.
    while ((ports_.in(PORT_STATUS)&RETRACE_BIT) != 0 && ++reads < MAX_STATUS_READS) {
    }
    while ((ports_.in(PORT_STATUS)&RETRACE_BIT) == 0 && ++reads < 2 * MAX_STATUS_READS) {
    }
    ports_.out(PORT_MODE_CONTROL, SIGNAL_OFF);
}

void ScreenSave::display_on() {
    // display_off is called for its wait; the on value then follows in the same retrace.
    display_off();
    ports_.out(PORT_MODE_CONTROL, SIGNAL_ON);
}

} // namespace dbaux
