// Reading what dbaux handed back, on an area laid out in the test: the
// results are exactly the slots whose mark is clear, in slot order, wherever
// they lie among the slots.
#include "common/le_bytes.h"
#include "shell_link/host_layout.h"
#include "shell_link/result_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace j6host;

TEST(ResultReader, TheResultsAreTheUnmarkedSlotsInSlotOrder) {
    // Alone, at the ends of the parts of the slots the reader looks at
    // together (1 to 16, 17 to 127), a few anywhere, or none at all; the
    // marked slots hold anything with bit 7 set.
    const std::vector<std::vector<int>> unmarkedSets = {{},   {1},   {16},
                                                        {17}, {127}, {2, 40, 41, 99, 126, 127}};
    for (const std::vector<int>& unmarked : unmarkedSets) {
        std::vector<std::uint8_t> area(AREA_SIZE);
        const auto b = std::span(area).subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE);
        le::put8(b, block_layout::STATUS, 0);
        le::put8(b, block_layout::COUNT, static_cast<std::uint8_t>(unmarked.size()));
        std::uint32_t noise = 0x2545F491;
        for (int n = 1; n <= 127; ++n) {
            noise = noise * 1103515245u + 12345u;
            const auto slot =
                b.subspan(block::slotField(static_cast<std::size_t>(n)).offset, slot_layout::SIZE);
            const bool result = std::find(unmarked.begin(), unmarked.end(), n) != unmarked.end();
            // A result is the slot's number as a 16-bit integer in the data
            // segment; a marked slot points anywhere.
            const Far at = result ? Far{static_cast<std::uint16_t>(2 * n), area::DATA_SEGMENT}
                                  : Far{static_cast<std::uint16_t>(noise >> 16), 0xFFFF};
            le::put16(slot, slot_layout::VALUE_OFFSET, at.offset);
            le::put16(slot, slot_layout::VALUE_SEGMENT, at.segment);
            le::put8(slot, slot_layout::TYPE,
                     result ? std::uint8_t{TYPE_INT16}
                            : static_cast<std::uint8_t>((noise >> 8) | block::MARK));
            if (result) {
                le::put16(area, linear(at), static_cast<std::uint16_t>(n));
            }
        }
        Reply reply;
        collectResults(area, reply);
        std::vector<int> slots;
        for (const Result& r : reply.results) {
            slots.push_back(r.slot);
            EXPECT_EQ(r.type, TYPE_INT16);
            ASSERT_TRUE(r.value.has_value()) << "slot " << r.slot;
            EXPECT_EQ(std::get<std::int16_t>(*r.value), r.slot);
        }
        EXPECT_EQ(slots, unmarked);
        EXPECT_EQ(reply.count, unmarked.size());
    }
}

} // namespace
