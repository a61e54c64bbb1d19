/*
 * Reads dbaux's answer back out of the memory area: status and count from the block, then each
 * argument slot without the mark bit as a Result with its type, address and value. Nothing here
 * fails: a value of unknown type, or one that does not fit in the area, is just left empty.
 */
#include "host/result_reader.h"

#include "common/le_bytes.h"

#include <bit>
#include <cstring>

namespace j6host {

namespace {

std::optional<Value> valueAt(std::span<const std::uint8_t> area, std::uint8_t type, Far at) {
    const std::uint32_t start = linear(at);
    // Bytes left from start to the end of the area, or 0 when start lies beyond it, where the
    // subtraction would wrap. With 1 byte left a kInt16 yields no value.
    const std::size_t room = start < area.size() ? area.size() - start : 0;
    switch (type) {
    case kInt16:
        if (room >= 2) {
            return static_cast<std::int16_t>(le::get16(area, start));
        }
        break;
    case kLong:
        if (room >= 4) {
            return static_cast<std::int32_t>(le::get32(area, start));
        }
        break;
    case kReal:
        if (room >= 4) {
            return std::bit_cast<float>(le::get32(area, start));
        }
        break;
    case kString:
    case kKind5:
        if (room > 0) {
            const auto* text = area.data() + start;
            const void* nul = std::memchr(text, 0, room);
            // The search stops at the end of the area, so a text without its 0 byte yields no
            // value.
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
    const auto b = area.subspan(area::kBlockSegment * 16u, block::kSize);
    reply.status = b[block::kStatus];
    reply.count = b[block::kCount];
    // Slots count from 1, and all of them are looked at, whatever the count says.
    for (std::size_t n = 1; n <= block::kSlotCount; ++n) {
        const std::size_t s = block::slot(n);
        const std::uint8_t type = b[s + block::kSlotType];
        if ((type & block::kMark) != 0) {
            continue;
        }
        Result r;
        r.slot = static_cast<int>(n);
        r.type = type;
        r.at = Far{le::get16(b, s + block::kSlotOffset), le::get16(b, s + block::kSlotSegment)};
        r.value = valueAt(area, type, r.at);
        reply.results.push_back(std::move(r));
    }
}

} // namespace j6host
