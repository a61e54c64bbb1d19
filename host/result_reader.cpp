#include "host/result_reader.h"

#include "common/le_bytes.h"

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

} // namespace

void collectResults(std::span<const std::uint8_t> area, Reply& reply) {
    const auto b = area.subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE);
    reply.status = le::get8(b, block_layout::STATUS);
    reply.count = le::get8(b, block_layout::COUNT);
    for (std::size_t n = 1; n <= block::SLOT_COUNT; ++n) {
        const auto slot = b.subspan(block::slotField(n).offset, slot_layout::SIZE);
        const std::uint8_t type = le::get8(slot, slot_layout::TYPE);
        if ((type & block::MARK) != 0) {
            continue;
        }
        Result r;
        r.slot = static_cast<int>(n);
        r.type = type;
        r.at = Far{le::get16(slot, slot_layout::VALUE_OFFSET),
                   le::get16(slot, slot_layout::VALUE_SEGMENT)};
        r.value = valueAt(area, type, r.at);
        reply.results.push_back(std::move(r));
    }
}

} // namespace j6host
