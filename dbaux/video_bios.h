// The BIOS video services and the colour adapter's ports that the screen
// save needs, behind small interfaces, with an implementation over the
// shared area: the BIOS data area at segment 0x40 holds the video mode, the
// active page, the cursor shape and the cursor positions as a PC BIOS keeps
// them, port 0x3DA shows a simulated vertical retrace, and writes to the
// mode control port 0x3D8 are kept (its value also at 0x40:0x65).
#pragma once

#include "common/record_layout.h"
#include "dbaux/shared_area.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbaux {

// The BIOS data area at segment 0x40, with the fields the screen save uses.
inline constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x40;

namespace bda_layout {
inline constexpr layout::RecordField BEFORE_VIDEO{0x00, 0x49};
inline constexpr layout::RecordField VIDEO_MODE{0x49, 1};
inline constexpr layout::RecordField COLUMNS{0x4A, 2};
inline constexpr layout::RecordField PAGE_SIZE{0x4C, 2};            // bytes per page
inline constexpr layout::RecordField PAGE_START{0x4E, 2};           // offset of the active page
inline constexpr layout::RecordField CURSOR_POSITIONS{0x50, 8 * 2}; // column (low), row (high)
inline constexpr layout::RecordField CURSOR_SHAPE{0x60, 2}; // end line (low), start line (high)
inline constexpr layout::RecordField ACTIVE_PAGE{0x62, 1};
inline constexpr layout::RecordField CRTC_PORT{0x63, 2};
inline constexpr layout::RecordField MODE_CONTROL{0x65, 1}; // last value written to port 0x3D8
inline constexpr layout::RecordField AFTER_VIDEO{0x66, 0x9A};
inline constexpr std::size_t SIZE = 0x100;

static_assert(layout::fieldsTileRecord({BEFORE_VIDEO, VIDEO_MODE, COLUMNS, PAGE_SIZE, PAGE_START,
                                        CURSOR_POSITIONS, CURSOR_SHAPE, ACTIVE_PAGE, CRTC_PORT,
                                        MODE_CONTROL, AFTER_VIDEO},
                                       SIZE));

// The cursor position word of a page (0 to 7).
constexpr layout::RecordField cursorPosition(std::size_t page) {
    return layout::RecordField{CURSOR_POSITIONS.offset + 2 * page, 2};
}
} // namespace bda_layout

constexpr std::uint16_t PORT_STATUS = 0x3DA;       // bit 3: vertical retrace
constexpr std::uint16_t PORT_MODE_CONTROL = 0x3D8; // colour adapter mode control
constexpr std::uint8_t RETRACE_BIT = 0x08;

struct VideoModeInfo {
    std::uint8_t mode = 0;
    std::uint8_t page = 0;
};

struct CursorInfo {
    std::uint16_t shape = 0;    // start line (high byte), end line (low byte)
    std::uint16_t position = 0; // row (high byte), column (low byte)
};

// Interrupt 10h, the functions the screen save uses.
class VideoBios {
  public:
    virtual ~VideoBios() = default;
    virtual VideoModeInfo readVideoMode() = 0;                                     // 0Fh
    virtual CursorInfo readCursor(std::uint8_t page) = 0;                          // 03h
    virtual void setVideoMode(std::uint8_t mode) = 0;                              // 00h
    virtual void setCursorShape(std::uint16_t shape) = 0;                          // 01h
    virtual void setCursorPosition(std::uint8_t page, std::uint16_t position) = 0; // 02h
    virtual void selectPage(std::uint8_t page) = 0;                                // 05h
};

class IoPorts {
  public:
    virtual ~IoPorts() = default;
    virtual std::uint8_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

// The BIOS over the data area at 0x40 of the shared area. It keeps the
// function numbers it was called with, in order.
class AreaVideoBios final : public VideoBios {
  public:
    explicit AreaVideoBios(SharedArea area) : area_(area) {}

    VideoModeInfo readVideoMode() override;
    CursorInfo readCursor(std::uint8_t page) override;
    void setVideoMode(std::uint8_t mode) override;
    void setCursorShape(std::uint16_t shape) override;
    void setCursorPosition(std::uint8_t page, std::uint16_t position) override;
    void selectPage(std::uint8_t page) override;

    const std::vector<std::uint8_t>& calls() const { return calls_; }

  private:
    std::span<std::uint8_t> data() const;

    SharedArea area_;
    std::vector<std::uint8_t> calls_;
};

// One write to a port, and whether it came right at the start of a vertical
// retrace (the last read of 0x3DA before it saw the retrace bit go from clear
// to set).
struct PortWrite {
    std::uint16_t port = 0;
    std::uint8_t value = 0;
    bool atRetraceStart = false;
    friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

// The colour adapter's ports: 0x3DA runs through a retrace cycle as it is
// read (a few reads without, a few with the retrace bit); writes are kept,
// and the last one to 0x3D8 is stored at 0x40:0x65.
class AreaPorts final : public IoPorts {
  public:
    explicit AreaPorts(SharedArea area) : area_(area) {}

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    const std::vector<PortWrite>& writes() const { return writes_; }
    std::size_t statusReads() const { return reads_; }

  private:
    SharedArea area_;
    std::vector<PortWrite> writes_;
    std::size_t reads_ = 0;
    bool lastRetrace_ = false;
    bool retraceJustBegan_ = false;
};

} // namespace dbaux
