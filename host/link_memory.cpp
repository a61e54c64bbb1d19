/*
 * Creates the memory object shared with dbaux, maps it once and hands out spans into that one
 * mapping. Construction stops at the first step that fails and leaves m_all empty, so ok() has to
 * be checked before area(), page() or block() is called. On success layOutArea fills in the
 * real-mode part.
 */
#include "host/link_memory.h"

#include "common/le_bytes.h"
#include "host/host_layout.h"

#include <sys/mman.h>
#include <unistd.h>

namespace j6host {

namespace {

constexpr std::size_t kObjectSize = page::kObjectOffset + page::kSize;

// Each cell is a character byte followed by its attribute: a space, light grey on black (0x07). An
// odd last byte stays untouched.
void blankText(std::span<std::uint8_t> text) {
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        text[at] = ' ';
        text[at + 1] = 0x07;
    }
}

} // namespace

LinkMemory::LinkMemory() {
    m_fd = ::memfd_create("j6-real-mode-area", MFD_CLOEXEC);
    // ftruncate extends the new file with zero bytes, the state layOutArea counts on. An early
    // return keeps m_fd for the destructor to close.
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(kObjectSize)) != 0) {
        return;
    }
    void* p = ::mmap(nullptr, kObjectSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) {
        return;
    }
    m_all = std::span<std::uint8_t>(static_cast<std::uint8_t*>(p), kObjectSize);
    layOutArea(area());
}

LinkMemory::~LinkMemory() {
    if (!m_all.empty()) {
        ::munmap(m_all.data(), m_all.size());
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::span<std::uint8_t> LinkMemory::area() const {
    return m_all.first(kAreaSize);
}

std::span<std::uint8_t> LinkMemory::page() const {
    return m_all.subspan(page::kObjectOffset, page::kSize);
}

std::span<std::uint8_t> LinkMemory::block() const {
    return m_all.subspan(area::kBlockSegment * 16u, block::kSize);
}

void layOutArea(std::span<std::uint8_t> a) {
    const auto bda = a.subspan(area::kBiosDataSegment * 16u, 0x100);
    le::put8(bda, 0x49, 3);       // video mode 3
    le::put16(bda, 0x4A, 80);     // columns
    // 80 x 25 cells of 2 bytes take 4000 bytes, rounded up to 4096.
    le::put16(bda, 0x4C, 4096);   // page size
    le::put16(bda, 0x60, 0x0607); // cursor shape
    le::put16(bda, 0x63, 0x3D4);  // CRT controller port
    le::put8(bda, 0x65, 0x29);    // mode control: 80 x 25 text, video on
    blankText(a.subspan(0xB0000, 0x1000));
    blankText(a.subspan(0xB8000, 0x4000));
    const auto psp = a.subspan(area::kPsp * 16u, 0x100);
    psp[0] = 0xCD; // int 20h, as at the start of every prefix
    psp[1] = 0x20;
    le::put16(psp, 2, area::kMemoryTop);
    const auto b = a.subspan(area::kBlockSegment * 16u, block::kSize);
    // Far pointers are stored offset first, segment two bytes later.
    le::put16(b, block::kReturnEntry, area::kReturnEntry.offset);
    le::put16(b, block::kReturnEntry + 2, area::kReturnEntry.segment);
    le::put16(b, block::kServiceEntry, area::kServiceEntry.offset);
    le::put16(b, block::kServiceEntry + 2, area::kServiceEntry.segment);
}

} // namespace j6host
