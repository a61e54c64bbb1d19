#include "shell_link/result_reader.h"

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

// Bytes [from, from + size) of the slots, whole slots.
struct SlotPart {
    std::size_t from;
    std::size_t size;
};

// The results of most requests lie in the first sixteen slots: those are
// looked at apart from the other 111.
constexpr SlotPart FIRST_SLOTS{0, 16 * slot_layout::SIZE};
constexpr SlotPart OTHER_SLOTS{FIRST_SLOTS.size, block_layout::SLOTS.size - FIRST_SLOTS.size};

// Adds the numbers of the part's slots whose mark is clear, in order, to
// `into` at `found`; returns the new count. The part is looked at as a
// whole first: most slots are marked. (The part is a template argument so
// that the whole look is a few vector operations.)
template <SlotPart PART>
std::size_t addUnmarked(std::span<const std::uint8_t> slots,
                        std::array<std::uint8_t, block::SLOT_COUNT>& into, std::size_t found) {
    std::uint8_t unmarked = 0;
    for (std::size_t i = PART.from; i < PART.from + PART.size; ++i) {
        unmarked |= static_cast<std::uint8_t>(~slots[i] & SLOT_MARKS[i]);
    }
    if (unmarked == 0) {
        return found;
    }
    for (std::size_t at = PART.from; at < PART.from + PART.size; at += slot_layout::SIZE) {
        if ((slots[at + slot_layout::TYPE.offset] & block::MARK) == 0) {
            into[found++] = static_cast<std::uint8_t>(at / slot_layout::SIZE + 1);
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
    const auto slots = b.subspan(block_layout::SLOTS.offset, block_layout::SLOTS.size);
    const std::size_t found =
        addUnmarked<OTHER_SLOTS>(slots, stored, addUnmarked<FIRST_SLOTS>(slots, stored, 0));
    reply.results.reserve(found);
    for (std::size_t k = 0; k < found; ++k) {
        const auto slot = b.subspan(block::slotField(stored[k]).offset, slot_layout::SIZE);
        Result& r = reply.results.emplace_back();
        r.slot = stored[k];
        r.type = le::get8(slot, slot_layout::TYPE);
        r.at = Far{le::get16(slot, slot_layout::VALUE_OFFSET),
                   le::get16(slot, slot_layout::VALUE_SEGMENT)};
        r.value = valueAt(area, r.type, r.at);
    }
}

} // namespace j6host
