// Saving and restoring the text screen around the shell's display: mode,
// page, cursor and the 4000 bytes of the active page. The copies run with
// the colour adapter's signal off, switched at the start of a vertical
// retrace; on the monochrome adapter (mode 7) the ports are not touched.
#pragma once

#include "dbaux/link/shared_area.h"
#include "dbaux/link/video_bios.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace dbaux {

constexpr std::size_t kScreenBytes = 80 * 25 * 2;
constexpr std::uint16_t kPageBytes = 4096;
constexpr std::uint16_t kMonoSegment = 0xB000;
constexpr std::uint16_t kColourSegment = 0xB800;

struct SavedScreen {
    std::uint8_t mode = 0;
    std::uint8_t page = 0;
    std::uint16_t cursor_shape = 0;
    std::uint16_t cursor_position = 0;
};

// Where the text of a page lies: segment 0xB000 in mode 7, 0xB800 in every
// other mode; the page begins at offset page * 4096.
FarPtr screen_address(std::uint8_t mode, std::uint8_t page);

class ScreenSave {
  public:
    ScreenSave(SharedArea area, VideoBios& bios, IoPorts& ports)
        : m_area(area), m_bios(bios), m_ports(ports) {}

    // Saves mode, page and cursor, and copies the active page into buffer.
    void save_screen(std::span<std::uint8_t, kScreenBytes> buffer);

    // Puts back what save_screen saved: the mode (set only when it differs
    // from the current one), cursor shape and position, page, and the text.
    // 0 without an earlier save (nothing is changed then), 1 otherwise.
    int restore_screen(std::span<const std::uint8_t, kScreenBytes> buffer);

    // Switch the colour adapter's signal off, and on again, each at the
    // start of a vertical retrace.
    void display_off();
    void display_on();

    const SavedScreen& saved() const { return m_saved; }

  private:
    SharedArea m_area;
    VideoBios& m_bios;
    IoPorts& m_ports;
    SavedScreen m_saved;
    bool m_haveSaved = false;
};

} // namespace dbaux
