#include "common/bulk_buffer.h"

#include <utility>

#include <sys/mman.h>

namespace j6 {

namespace {

// Below this the heap serves as well: its pages are mostly there already.
constexpr std::size_t SMALLEST_MAPPED = std::size_t{256} * 1024;
// From a quarter of a huge page on, the block is laid on huge pages where
// the kernel offers them: one fault for 2 MiB rather than 512, and one TLB
// entry, which is what a reader jumping about the block (records in key
// order) waits for. Clearing the unused rest of the last one costs less than
// the faults it saves.
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
constexpr std::size_t SMALLEST_ON_HUGE_PAGES = HUGE_PAGE / 4;

} // namespace

BulkBuffer::BulkBuffer(std::size_t bytes) : size_(bytes) {
    if (bytes >= SMALLEST_ON_HUGE_PAGES) {
        // A whole number of huge pages, aligned: the mapping has one to spare.
        const std::size_t laid = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
        void* mapped = ::mmap(nullptr, laid + HUGE_PAGE, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            mapping_ = static_cast<std::uint8_t*>(mapped);
            mappedBytes_ = laid + HUGE_PAGE;
            const std::size_t skip =
                (HUGE_PAGE - reinterpret_cast<std::uintptr_t>(mapped) % HUGE_PAGE) % HUGE_PAGE;
            data_ = mapping_ + skip;
            // Without huge pages (the kernel may not offer them) this is a
            // hint that goes unheeded, and the pages come one fault at a time.
            ::madvise(data_, laid, MADV_HUGEPAGE);
            return;
        }
    } else if (bytes >= SMALLEST_MAPPED) {
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped != MAP_FAILED) {
            mapping_ = data_ = static_cast<std::uint8_t*>(mapped);
            mappedBytes_ = bytes;
            return;
        }
    }
    data_ = new std::uint8_t[bytes];
}

BulkBuffer::~BulkBuffer() {
    release();
}

BulkBuffer::BulkBuffer(BulkBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0)) {}

BulkBuffer& BulkBuffer::operator=(BulkBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
    }
    return *this;
}

void BulkBuffer::release() {
    if (mapping_ != nullptr) {
        ::munmap(mapping_, mappedBytes_);
    } else {
        delete[] data_;
    }
    data_ = mapping_ = nullptr;
    size_ = mappedBytes_ = 0;
}

} // namespace j6
