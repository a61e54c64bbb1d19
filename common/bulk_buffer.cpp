#include "common/bulk_buffer.h"

#include <utility>

#include <sys/mman.h>

namespace j6 {

namespace {

// Below this the heap serves as well: its pages are mostly there already.
constexpr std::size_t SMALLEST_MAPPED = std::size_t{256} * 1024;

} // namespace

BulkBuffer::BulkBuffer(std::size_t bytes) : size_(bytes) {
    if (bytes >= SMALLEST_MAPPED) {
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (mapped != MAP_FAILED) {
            data_ = static_cast<std::uint8_t*>(mapped);
            mapped_ = true;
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
      mapped_(std::exchange(other.mapped_, false)) {}

BulkBuffer& BulkBuffer::operator=(BulkBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

void BulkBuffer::release() {
    if (data_ == nullptr) {
        return;
    }
    if (mapped_) {
        ::munmap(data_, size_);
    } else {
        delete[] data_;
    }
    data_ = nullptr;
    size_ = 0;
}

} // namespace j6
