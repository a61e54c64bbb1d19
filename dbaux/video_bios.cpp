/*
 * Simulates the video BIOS and the colour adapter's ports over the shared area. Each BIOS call
 * logs its function number and then works on the BIOS data segment, so the display state lives in
 * the area, not in the object. Status reads drive the retrace cycle, and each write records
 * whether the latest one saw a retrace begin. The area must cover the memory used, since
 * segmentBytes only asserts that.
 */
#include "dbaux/video_bios.h"

#include "common/le_bytes.h"

namespace dbaux {

namespace {

constexpr std::uint8_t MONOCHROME_MODE = 7;

} // namespace

std::span<std::uint8_t> AreaVideoBios::data() const {
    return area_.segmentBytes(BIOS_DATA_SEGMENT, bda_layout::SIZE);
}

VideoModeInfo AreaVideoBios::readVideoMode() {
    calls_.push_back(0x0F);
    const auto d = data();
    return VideoModeInfo{le::get8(d, bda_layout::VIDEO_MODE), le::get8(d, bda_layout::ACTIVE_PAGE)};
}

CursorInfo AreaVideoBios::readCursor(std::uint8_t page) {
    calls_.push_back(0x03);
    // The shape is one word for all pages, the position one word per page. Masking with 7 keeps
    // the index within the eight words: page 9 reads the position of page 1.
    const auto d = data();
    // Each page's word holds the column in its low byte and the row in its
    // high byte, the form in which the BIOS hands it back in DX.
    return CursorInfo{le::get16(d, bda_layout::CURSOR_SHAPE),
                      le::get16(d, bda_layout::cursorPosition(page & 7))};
}

void AreaVideoBios::setVideoMode(std::uint8_t mode) {
    calls_.push_back(0x00);
    const auto d = data();
    // Modes 0 and 1 have 40 columns: 40 x 25 cells of two bytes fill 2000 of 2048 bytes, as 80 x
    // 25 cells fill 4000 of 4096.
    const bool narrow = mode <= 1;
    le::put8(d, bda_layout::VIDEO_MODE, mode);
    le::put16(d, bda_layout::COLUMNS, narrow ? 40 : 80);
    le::put16(d, bda_layout::PAGE_SIZE, narrow ? 2048 : 4096);
    le::put16(d, bda_layout::PAGE_START, 0);
    for (std::size_t page = 0; page < 8; ++page) {
        le::put16(d, bda_layout::cursorPosition(page), 0);
    }
    le::put16(d, bda_layout::CURSOR_SHAPE, mode == MONOCHROME_MODE ? 0x0B0C : 0x0607);
    le::put8(d, bda_layout::ACTIVE_PAGE, 0);
    le::put16(d, bda_layout::CRTC_PORT, mode == MONOCHROME_MODE ? 0x3B4 : 0x3D4);
    // A mode set clears the adapter's text memory to blanks in light grey.
    const std::uint16_t segment = mode == MONOCHROME_MODE ? 0xB000 : 0xB800;
    // Mode 7 has a single page of 4096 bytes; the colour adapter's 16 KiB hold four pages of 80
    // columns.
    const std::size_t size = mode == MONOCHROME_MODE ? 0x1000 : 0x4000;
    const auto memory = area_.segmentBytes(segment, size);
    for (std::size_t i = 0; i + 1 < memory.size(); i += 2) {
        memory[i] = ' ';
        memory[i + 1] = 0x07;
    }
}

void AreaVideoBios::setCursorShape(std::uint16_t shape) {
    calls_.push_back(0x01);
    le::put16(data(), bda_layout::CURSOR_SHAPE, shape);
}

void AreaVideoBios::setCursorPosition(std::uint8_t page, std::uint16_t position) {
    calls_.push_back(0x02);
    le::put16(data(), bda_layout::cursorPosition(page & 7), position);
}

void AreaVideoBios::selectPage(std::uint8_t page) {
    calls_.push_back(0x05);
    const auto d = data();
    le::put8(d, bda_layout::ACTIVE_PAGE, page);
    // The offset depends on the page size left by the last mode set: page 2 starts at 8192 with 80
    // columns, at 4096 with 40.
    le::put16(d, bda_layout::PAGE_START,
              static_cast<std::uint16_t>(page * le::get16(d, bda_layout::PAGE_SIZE)));
}

std::uint8_t AreaPorts::in(std::uint16_t port) {
    if (port != PORT_STATUS) {
        return 0xFF;
    }
    // Two reads in the retrace, then three out of it, and again.
    const bool retrace = (reads_++ % 5) < 2;
    // Only the first set read after a clear one counts as the start, so the second read of a
    // retrace lowers the flag again.
    retraceJustBegan_ = retrace && !lastRetrace_;
    lastRetrace_ = retrace;
    return retrace ? RETRACE_BIT : 0;
}

void AreaPorts::out(std::uint16_t port, std::uint8_t value) {
    // A write does not clear the flag, so the off and on values that display_on sends without a
    // read between them get the same mark.
    writes_.push_back(PortWrite{port, value, retraceJustBegan_});
    if (port == PORT_MODE_CONTROL) {
        le::put8(area_.segmentBytes(BIOS_DATA_SEGMENT, bda_layout::SIZE), bda_layout::MODE_CONTROL,
                 value);
    }
}

} // namespace dbaux
