// Saving and restoring the text screen around the shell's display: mode,
// page, cursor and the 4000 bytes of the active page. The copies run with
// the colour adapter's signal off, switched at the start of a vertical
// retrace; on the monochrome adapter (mode 7) the ports are not touched.
#pragma once

#include "dbaux/shared_area.h"
#include "dbaux/video_bios.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace dbaux {

constexpr std::size_t SCREEN_BYTES = 80 * 25 * 2;
constexpr std::uint16_t PAGE_BYTES = 4096;
constexpr std::uint16_t MONO_SEGMENT = 0xB000;
constexpr std::uint16_t COLOUR_SEGMENT = 0xB800;

struct SavedScreen {
    std::uint8_t mode = 0;
    std::uint8_t page = 0;
    std::uint16_t cursorShape = 0;
    std::uint16_t cursorPosition = 0;
};

// Where the text of a page lies: segment 0xB000 in mode 7, 0xB800 in every
// other mode; the page begins at offset page * 4096.
FarPtr screenAddress(std::uint8_t mode, std::uint8_t page);

class ScreenSave {
  public:
    ScreenSave(SharedArea area, VideoBios& bios, IoPorts& ports)
        : area_(area), bios_(bios), ports_(ports) {}

    // Saves mode, page and cursor, and copies the active page into buffer.
    void save_screen(std::span<std::uint8_t, SCREEN_BYTES> buffer);

    // Puts back what save_screen saved: the mode (set only when it differs
    // from the current one), cursor shape and position, page, and the text.
    // False without an earlier save (nothing is changed then).
    bool restore_screen(std::span<const std::uint8_t, SCREEN_BYTES> buffer);

    // Switch the colour adapter's signal off, and on again, each at the
    // start of a vertical retrace.
    void display_off();
    void display_on();

    const SavedScreen& saved() const { return saved_; }

  private:
    SharedArea area_;
    VideoBios& bios_;
    IoPorts& ports_;
    SavedScreen saved_;
    bool haveSaved_ = false;
};

} // namespace dbaux
