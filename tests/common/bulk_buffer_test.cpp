// Bulk buffers of every way of coming by their pages: the heap, pages
// provided at once, huge pages.
#include "common/bulk_buffer.h"

#include <cstring>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Fills each buffer with a pattern, then moves it by construction and by assignment. As 7 is odd,
// i * 7 takes all 256 byte values before it repeats, so bytes shifted by less than that would
// show.
TEST(BulkBuffer, EverySizeHoldsItsBytesAndMovesWhole) {
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{300} << 10,
                                   std::size_t{600} << 10, (std::size_t{3} << 20) + 7}) {
        SCOPED_TRACE(size);
        j6::BulkBuffer buffer(size);
        ASSERT_EQ(buffer.size(), size);
        ASSERT_TRUE(size == 0 || buffer.data() != nullptr);
        for (std::size_t i = 0; i < size; ++i) {
            buffer.data()[i] = static_cast<std::uint8_t>(i * 7);
        }
        j6::BulkBuffer moved(std::move(buffer));
        EXPECT_EQ(buffer.size(), 0u);
        EXPECT_EQ(buffer.data(), nullptr);
        // The target already owns 16 bytes, so the assignment has to replace a live buffer.
        j6::BulkBuffer assigned(16);
        assigned = std::move(moved);
        ASSERT_EQ(assigned.size(), size);
        // A stride just under 4096 samples every 4 KiB page; the last byte, which it can step
        // over, is checked below.
        for (std::size_t i = 0; i < size; i += 4093) {
            ASSERT_EQ(assigned.data()[i], static_cast<std::uint8_t>(i * 7)) << i;
        }
        if (size > 0) {
            EXPECT_EQ(assigned.data()[size - 1], static_cast<std::uint8_t>((size - 1) * 7));
        }
    }
}

} // namespace
