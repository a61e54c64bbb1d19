/*
 * Moves one text page between the shared area and a caller's buffer, with the colour signal
 * blanked around each copy. save_screen fills m_saved and raises m_haveSaved; restore_screen does
 * nothing until that flag is set and then works from m_saved, so the caller must hand back the
 * buffer that the last save filled.
 */
#include "dbaux/link/screen_save.h"

#include <cstring>

namespace dbaux {

namespace {

constexpr std::uint8_t kMonochromeMode = 7;
constexpr std::uint8_t kSignalOff = 0x21; // 80 x 25 text, blinking, video off
constexpr std::uint8_t kSignalOn = 0x29;  // 80 x 25 text, blinking, video on

// A real adapter always comes back to the retrace; a port layer that never
// did must not hang the program, so each wait gives up after this many reads.
constexpr int kMaxStatusReads = 1 << 16;

} // namespace

FarPtr screen_address(std::uint8_t mode, std::uint8_t page) {
    // The product is formed as an int and cut to 16 bits: page 3 gives offset 0x3000, page 16
    // wraps to 0.
    return FarPtr{static_cast<std::uint16_t>(page * kPageBytes),
                  mode == kMonochromeMode ? kMonoSegment : kColourSegment};
}

void ScreenSave::save_screen(std::span<std::uint8_t, kScreenBytes> buffer) {
    const VideoModeInfo info = m_bios.read_video_mode();
    const CursorInfo cursor = m_bios.read_cursor(info.page);
    m_saved = SavedScreen{info.mode, info.page, cursor.shape, cursor.position};
    m_haveSaved = true;
    const bool colour = info.mode != kMonochromeMode;
    if (colour) {
        display_off();
    }
    if (const auto text = m_area.at(screen_address(info.mode, info.page), kScreenBytes)) {
        std::memcpy(buffer.data(), text->data(), kScreenBytes);
    }
    if (colour) {
        display_on();
    }
}

int ScreenSave::restore_screen(std::span<const std::uint8_t, kScreenBytes> buffer) {
    if (!m_haveSaved) {
        return 0;
    }
    // A BIOS mode set clears the text and resets the cursor, so it has to come before the steps
    // that put those back.
    if (m_bios.read_video_mode().mode != m_saved.mode) {
        m_bios.set_video_mode(m_saved.mode);
    }
    m_bios.set_cursor_shape(m_saved.cursor_shape);
    m_bios.set_cursor_position(m_saved.page, m_saved.cursor_position);
    m_bios.select_page(m_saved.page);
    const bool colour = m_saved.mode != kMonochromeMode;
    if (colour) {
        display_off();
    }
    if (const auto text = m_area.at(screen_address(m_saved.mode, m_saved.page), kScreenBytes)) {
        std::memcpy(text->data(), buffer.data(), kScreenBytes);
    }
    if (colour) {
        display_on();
    }
    return 1;
}

void ScreenSave::display_off() {
    // One counter serves both waits. If the first uses up its 65536 reads, the doubled limit still
    // leaves the second 65536 of its own.
    int reads = 0;
    while ((m_ports.in(kPortStatus)&kRetraceBit) != 0 && ++reads < kMaxStatusReads) {
    }
    while ((m_ports.in(kPortStatus)&kRetraceBit) == 0 && ++reads < 2 * kMaxStatusReads) {
    }
    m_ports.out(kPortModeControl, kSignalOff);
}

void ScreenSave::display_on() {
    display_off();
    m_ports.out(kPortModeControl, kSignalOn);
}

} // namespace dbaux
