#include "shell_link/request_writer.h"

#include "common/le_bytes.h"

#include <cstring>

namespace j6host {

namespace {

// Values lie at even offsets, as a DOS program's would.
std::size_t evenSize(std::size_t n) {
    return (n + 1) & ~std::size_t{1};
}

// Writes the bytes only when the area does not hold them already: a value
// that the last request left in place then keeps its cache line shared with
// dbaux, which reads it without taking the line from this side.
void writeChanged(std::uint8_t* to, std::span<const std::uint8_t> bytes) {
    if (std::memcmp(to, bytes.data(), bytes.size()) != 0) {
        std::memcpy(to, bytes.data(), bytes.size());
    }
}

} // namespace

j6::Result<void> writeRequest(std::span<std::uint8_t> area, const Request& request) {
    if (!request.codeForm && (request.name.empty() || request.name[0] == 0 ||
                              request.name.size() > block_layout::REQUEST.size)) {
        return j6::fail("a request name has 1 to 17 bytes and does not begin with a 0 byte");
    }
    if (request.args.size() > block::SLOT_COUNT) {
        return j6::fail("a request has at most 127 arguments");
    }
    std::size_t needed = 0;
    for (const Arg& a : request.args) {
        needed += a.at ? 0 : evenSize(a.value.size());
    }
    if (needed > area::SHELL_BYTES) {
        return j6::fail("the arguments need more than " + std::to_string(area::SHELL_BYTES) +
                        " bytes");
    }
    const auto b = area.subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE);
    std::uint16_t next = 0;
    for (std::size_t i = 0; i < request.args.size(); ++i) {
        const Arg& a = request.args[i];
        const Far where = a.at.value_or(Far{next, area::SHELL_SEGMENT});
        if (!a.at) {
            writeChanged(area.data() + linear(where), a.value);
            next = static_cast<std::uint16_t>(next + evenSize(a.value.size()));
        }
        const auto slot = b.subspan(block::slotField(i + 1).offset, slot_layout::SIZE);
        le::put16(slot, slot_layout::VALUE_OFFSET, where.offset);
        le::put16(slot, slot_layout::VALUE_SEGMENT, where.segment);
        le::put8(slot, slot_layout::TYPE, a.type);
    }
    le::put8(b, block_layout::COUNT, static_cast<std::uint8_t>(request.args.size()));
    std::memset(b.data() + block_layout::REQUEST.offset, 0, block_layout::REQUEST.size);
    if (request.codeForm) {
        b[block_layout::REQUEST.offset + 1] = request.code;
    } else {
        std::memcpy(b.data() + block_layout::REQUEST.offset, request.name.data(),
                    request.name.size());
    }
    return {};
}

} // namespace j6host
