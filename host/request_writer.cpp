/*
 * Lays a request out as bytes in the memory area: the argument values one after another in the
 * shell segment, then a block with a far pointer and a type for each argument, the argument count,
 * and the name or code. All checks come before the first write, so a refused request leaves the
 * area as it was.
 */
#include "host/request_writer.h"

#include "common/le_bytes.h"

#include <cstring>

namespace j6host {

namespace {

// Values lie at even offsets, as a DOS program's would.
std::size_t evenSize(std::size_t n) {
    // Rounds up to even: 3 becomes 4, 4 stays 4 and 0 stays 0.
    return (n + 1) & ~std::size_t{1};
}

} // namespace

bool writeRequest(std::span<std::uint8_t> area, const Request& request, std::string& error) {
    // A leading 0 byte is how the code form looks in the block, so a name that began with one
    // could not be told from a code.
    if (!request.codeForm && (request.name.empty() || request.name[0] == 0 ||
                              request.name.size() > block::kRequestSize)) {
        error = "a request name has 1 to 17 bytes and does not begin with a 0 byte";
        return false;
    }
    if (request.args.size() > block::kSlotCount) {
        error = "a request has at most 127 arguments";
        return false;
    }
    std::size_t needed = 0;
    for (const Arg& a : request.args) {
        // An argument with an address of its own takes no room in the shell segment: only its
        // pointer and type are written below.
        needed += a.at ? 0 : evenSize(a.value.size());
    }
    if (needed > area::kShellBytes) {
        error = "the arguments need more than " + std::to_string(area::kShellBytes) + " bytes";
        return false;
    }
    const auto b = area.subspan(area::kBlockSegment * 16u, block::kSize);
    std::uint16_t next = 0;
    for (std::size_t i = 0; i < request.args.size(); ++i) {
        const Arg& a = request.args[i];
        const Far where = a.at.value_or(Far{next, area::kShellSegment});
        if (!a.at) {
            std::memcpy(area.data() + linear(where), a.value.data(), a.value.size());
            next = static_cast<std::uint16_t>(next + evenSize(a.value.size()));
        }
        const std::size_t s = block::slot(i + 1);
        le::put16(b, s + block::kSlotOffset, where.offset);
        le::put16(b, s + block::kSlotSegment, where.segment);
        le::put8(b, s + block::kSlotType, a.type);
    }
    le::put8(b, block::kCount, static_cast<std::uint8_t>(request.args.size()));
    // Clears the whole field first, so that no bytes of an earlier, longer name remain behind a
    // shorter one.
    std::memset(b.data() + block::kRequest, 0, block::kRequestSize);
    if (request.codeForm) {
        b[block::kRequest + 1] = request.code;
    } else {
        std::memcpy(b.data() + block::kRequest, request.name.data(), request.name.size());
    }
    return true;
}

} // namespace j6host
