// The BIOS video services and the colour adapter's ports that the screen
// save needs, behind small interfaces, with an implementation over the
// shared area: the BIOS data area at segment 0x40 holds the video mode, the
// active page, the cursor shape and the cursor positions as a PC BIOS keeps
// them, port 0x3DA shows a simulated vertical retrace, and writes to the
// mode control port 0x3D8 are kept (its value also at 0x40:0x65).
#pragma once

#include "dbaux/link/shared_area.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dbaux {

// BIOS data area fields (offsets in segment 0x40).
namespace bda {
constexpr std::uint16_t kSegment = 0x40;
constexpr std::size_t kVideoMode = 0x49;       // byte
constexpr std::size_t kColumns = 0x4A;         // word
constexpr std::size_t kPageSize = 0x4C;        // word, bytes per page
constexpr std::size_t kPageStart = 0x4E;       // word, offset of the active page
constexpr std::size_t kCursorPositions = 0x50; // 8 words: column (low), row (high)
constexpr std::size_t kCursorShape = 0x60;     // word: end line (low), start line (high)
constexpr std::size_t kActivePage = 0x62;      // byte
constexpr std::size_t kCrtcPort = 0x63;        // word
constexpr std::size_t kModeControl = 0x65;     // byte, last value written to port 0x3D8
constexpr std::size_t kEnd = 0x66;
static_assert(kColumns == kVideoMode + 1 && kPageSize == kColumns + 2);
static_assert(kPageStart == kPageSize + 2 && kCursorPositions == kPageStart + 2);
static_assert(kCursorShape == kCursorPositions + 8 * 2 && kActivePage == kCursorShape + 2);
static_assert(kCrtcPort == kActivePage + 1 && kModeControl == kCrtcPort + 2);
static_assert(kEnd == kModeControl + 1);
} // namespace bda

constexpr std::uint16_t kPortStatus = 0x3DA;      // bit 3: vertical retrace
constexpr std::uint16_t kPortModeControl = 0x3D8; // colour adapter mode control
constexpr std::uint8_t kRetraceBit = 0x08;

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
    virtual VideoModeInfo read_video_mode() = 0;                                     // 0Fh
    virtual CursorInfo read_cursor(std::uint8_t page) = 0;                           // 03h
    virtual void set_video_mode(std::uint8_t mode) = 0;                              // 00h
    virtual void set_cursor_shape(std::uint16_t shape) = 0;                          // 01h
    virtual void set_cursor_position(std::uint8_t page, std::uint16_t position) = 0; // 02h
    virtual void select_page(std::uint8_t page) = 0;                                 // 05h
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
    explicit AreaVideoBios(SharedArea area) : m_area(area) {}

    VideoModeInfo read_video_mode() override;
    CursorInfo read_cursor(std::uint8_t page) override;
    void set_video_mode(std::uint8_t mode) override;
    void set_cursor_shape(std::uint16_t shape) override;
    void set_cursor_position(std::uint8_t page, std::uint16_t position) override;
    void select_page(std::uint8_t page) override;

    const std::vector<std::uint8_t>& calls() const { return m_calls; }

  private:
    std::span<std::uint8_t> data() const;

    SharedArea m_area;
    std::vector<std::uint8_t> m_calls;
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
    explicit AreaPorts(SharedArea area) : m_area(area) {}

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    const std::vector<PortWrite>& writes() const { return m_writes; }
    std::size_t statusReads() const { return m_reads; }

  private:
    SharedArea m_area;
    std::vector<PortWrite> m_writes;
    std::size_t m_reads = 0;
    bool m_lastRetrace = false;
    bool m_retraceJustBegan = false;
};

} // namespace dbaux
