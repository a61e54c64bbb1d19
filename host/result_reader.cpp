#include "host/result_reader.h"

#include "common/le_bytes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace j6host {

namespace {

std::optional<Value> valueAt(std::span<const std::uint8_t> area, std::uint8_t type, Far at) {
    const std::uint32_t start = linear(at);
    const std::size_t room = start < area.size() ? area.size() - start : 0;
    switch (type) {
    case TYPE_INT16:
        if (room >= 2) {
            return static_cast<std::int16_t>(le::get16(area, start));
        }
        break;
    case TYPE_LONG:
        if (room >= 4) {
            return static_cast<std::int32_t>(le::get32(area, start));
        }
        break;
    case TYPE_REAL:
        if (room >= 4) {
            return std::bit_cast<float>(le::get32(area, start));
        }
        break;
    case TYPE_STRING:
    case TYPE_KIND5:
        if (room > 0) {
            const auto* text = area.data() + start;
            const void* nul = std::memchr(text, 0, room);
            if (nul != nullptr) {
                return std::string(
                    reinterpret_cast<const char*>(text),
                    static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - text));
            }
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

// The mark bit at every slot's type byte, 0 elsewhere.
constexpr std::array<std::uint8_t, block_layout::SLOTS.size> SLOT_MARKS = [] {
    std::array<std::uint8_t, block_layout::SLOTS.size> marks{};
    for (std::size_t n = 1; n <= block::SLOT_COUNT; ++n) {
        marks[block::slotField(n).offset - block_layout::SLOTS.offset + slot_layout::TYPE.offset] =
            block::MARK;
    }
    return marks;
}();

// The slots are looked at sixteen at a time.
constexpr std::size_t STRETCH = 16 * slot_layout::SIZE;
static_assert(STRETCH <= block_layout::SLOTS.size);

// Whether a slot whose type byte lies in the stretch of slots that begins
// `from` bytes into them is unmarked.
bool anyUnmarked(std::span<const std::uint8_t> slots, std::size_t from) {
    std::uint8_t unmarked = 0;
    for (std::size_t i = 0; i < STRETCH; ++i) {
        unmarked |= static_cast<std::uint8_t>(~slots[from + i] & SLOT_MARKS[from + i]);
    }
    return unmarked != 0;
}

// The numbers of the slots whose mark is clear, in order, into `into`;
// returns how many. A stretch of slots is looked at as a whole first: most
// slots are marked.
std::size_t unmarkedSlots(std::span<const std::uint8_t> slots,
                          std::array<std::uint8_t, block::SLOT_COUNT>& into) {
    std::size_t found = 0;
    for (std::size_t from = 0; from < slots.size(); from += STRETCH) {
        // The last stretch is looked at as the one that ends with the slots.
        if (!anyUnmarked(slots, std::min(from, slots.size() - STRETCH))) {
            continue;
        }
        const std::size_t end = std::min(from + STRETCH, slots.size());
        for (std::size_t at = from; at < end; at += slot_layout::SIZE) {
            if ((slots[at + slot_layout::TYPE.offset] & block::MARK) == 0) {
                into[found++] = static_cast<std::uint8_t>(at / slot_layout::SIZE + 1);
            }
        }
    }
    return found;
}

} // namespace

void collectResults(std::span<const std::uint8_t> area, Reply& reply) {
    const auto b = area.subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE);
    reply.status = le::get8(b, block_layout::STATUS);
    reply.count = le::get8(b, block_layout::COUNT);
    std::array<std::uint8_t, block::SLOT_COUNT> stored;
    const std::size_t found =
        unmarkedSlots(b.subspan(block_layout::SLOTS.offset, block_layout::SLOTS.size), stored);
    reply.results.reserve(found);
    for (std::size_t k = 0; k < found; ++k) {
        const auto slot = b.subspan(block::slotField(stored[k]).offset, slot_layout::SIZE);
        Result r;
        r.slot = stored[k];
        r.type = le::get8(slot, slot_layout::TYPE);
        r.at = Far{le::get16(slot, slot_layout::VALUE_OFFSET),
                   le::get16(slot, slot_layout::VALUE_SEGMENT)};
        r.value = valueAt(area, r.type, r.at);
        reply.results.push_back(std::move(r));
    }
}

} // namespace j6host
