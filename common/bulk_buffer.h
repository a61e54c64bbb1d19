// A large block of memory whose pages come in few steps: all at once when it
// is made, or as huge pages where the kernel offers them, rather than one
// fault per 4 KiB page as it is first written. Filling a few megabytes of
// fresh memory otherwise costs the kernel a trap a page, which takes longer
// than the reading that fills them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace j6 {

class BulkBuffer {
  public:
    BulkBuffer() = default;
    explicit BulkBuffer(std::size_t bytes);
    ~BulkBuffer();
    BulkBuffer(BulkBuffer&& other) noexcept;
    BulkBuffer& operator=(BulkBuffer&& other) noexcept;
    BulkBuffer(const BulkBuffer&) = delete;
    BulkBuffer& operator=(const BulkBuffer&) = delete;

    // Left unfilled. Without the memory, as with new[].
    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    void release();

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    // The kernel's mapping that holds data_, or null when it is the heap's.
    std::uint8_t* mapping_ = nullptr;
    std::size_t mappedBytes_ = 0;
};

} // namespace j6
