/*
 * Makes the shared object, fills its first part while it is still zeroed, and hands out fixed
 * windows into it. The constructor alone sets the descriptor and the mapping; the views are cut
 * from that mapping on each call, so they need ok() to be true and last no longer than the object.
 */
#include "shell_link/link_memory.h"

#include "common/le_bytes.h"
#include "shell_link/host_layout.h"

#include <sys/mman.h>
#include <unistd.h>

namespace j6host {

namespace {

constexpr std::size_t OBJECT_SIZE = page::OBJECT_OFFSET + page_layout::SIZE;

// A far pointer into a field of four bytes, offset first.
void putFar(std::span<std::uint8_t> bytes, layout::RecordField field, Far value) {
    le::put16(bytes, layout::RecordField{field.offset, 2}, value.offset);
    le::put16(bytes, layout::RecordField{field.offset + 2, 2}, value.segment);
}

void blankText(std::span<std::uint8_t> text) {
    // Each cell is a character and its attribute, 0x07 being light grey on black. The bound leaves
    // an odd last byte alone.
    for (std::size_t at = 0; at + 1 < text.size(); at += 2) {
        text[at] = ' ';
        text[at + 1] = 0x07;
    }
}

} // namespace

LinkMemory::LinkMemory() {
    fd_ = ::memfd_create("j6-real-mode-area", MFD_CLOEXEC);
    // A new memfd has no length; the bytes ftruncate adds read as zero, which layOutArea relies
    // on. After a return from here or below, all_ stays empty, so ok() is false, and the
    // destructor still closes the descriptor.
    if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(OBJECT_SIZE)) != 0) {
        return;
    }
    void* p = ::mmap(nullptr, OBJECT_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) {
        return;
    }
    all_ = std::span<std::uint8_t>(static_cast<std::uint8_t*>(p), OBJECT_SIZE);
    layOutArea(area());
}

LinkMemory::~LinkMemory() {
    if (!all_.empty()) {
        ::munmap(all_.data(), all_.size());
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::span<std::uint8_t> LinkMemory::area() const {
    return all_.first(AREA_SIZE);
}

std::span<std::uint8_t> LinkMemory::page() const {
    return all_.subspan(page::OBJECT_OFFSET, page_layout::SIZE);
}

std::span<std::uint8_t> LinkMemory::block() const {
    return all_.subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE);
}

void layOutArea(std::span<std::uint8_t> a) {
    const auto bda = a.subspan(area::BIOS_DATA_SEGMENT * 16u, bda_layout::SIZE);
    le::put8(bda, bda_layout::VIDEO_MODE, 3);
    le::put16(bda, bda_layout::COLUMNS, 80);
    // 80 x 25 cells of two bytes take 4000 bytes; the BIOS rounds a page up to 4096.
    le::put16(bda, bda_layout::PAGE_SIZE, 4096);
    le::put16(bda, bda_layout::CURSOR_SHAPE, 0x0607);
    le::put16(bda, bda_layout::CRTC_PORT, 0x3D4);
    le::put8(bda, bda_layout::MODE_CONTROL, 0x29); // 80 x 25 text, video on
    blankText(a.subspan(area::MONO_TEXT, area::MONO_TEXT_BYTES));
    blankText(a.subspan(area::COLOUR_TEXT, area::COLOUR_TEXT_BYTES));
    const auto psp = a.subspan(area::PSP * 16u, psp_layout::SIZE);
    // Stored low byte first, this gives CD 20, the instruction INT 20h.
    le::put16(psp, psp_layout::INT20, 0x20CD); // as at the start of every prefix
    le::put16(psp, psp_layout::MEMORY_TOP, area::MEMORY_TOP);
    const auto b = a.subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE);
    putFar(b, block_layout::RETURN_ENTRY, area::RETURN_ENTRY);
    putFar(b, block_layout::SERVICE_ENTRY, area::SERVICE_ENTRY);
}

} // namespace j6host
