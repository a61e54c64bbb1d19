// The memory the host shares with dbaux: one object of 1 MiB and one page,
// made with memfd_create and mapped MAP_SHARED. The 1 MiB is the real-mode
// area, laid out as a PC with a colour adapter in 80 x 25 text would be,
// with the block and dbaux's prefix in place (host_layout.h); the page after
// it carries the hand-overs (host_handover.h).
#pragma once

#include <cstdint>
#include <span>

namespace j6host {

class LinkMemory {
  public:
    // Makes, maps and lays out the object; ok() tells whether the system
    // gave it.
    LinkMemory();
    ~LinkMemory();
    LinkMemory(const LinkMemory&) = delete;
    LinkMemory& operator=(const LinkMemory&) = delete;

    bool ok() const { return !all_.empty(); }
    // The descriptor that dbaux inherits (close-on-exec in the host).
    int fd() const { return fd_; }
    std::span<std::uint8_t> area() const;
    std::span<std::uint8_t> page() const;
    std::span<std::uint8_t> block() const;

  private:
    int fd_ = -1;
    std::span<std::uint8_t> all_;
};

// Writes what dbaux and its screen save read of a PC into a zeroed area: the
// BIOS data (video mode 3, page 0, the cursor), blank text memory, dbaux's
// prefix with its memory top, and the block's two entry addresses.
void layOutArea(std::span<std::uint8_t> area);

} // namespace j6host
