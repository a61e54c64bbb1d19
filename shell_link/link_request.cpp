/*
 * Builds arguments and requests in the host's own memory, as bytes ready to copy: numbers
 * little-endian, strings closed by a 0 byte, pointers as an address without bytes. Lengths and
 * counts are not checked here; writeRequest does that.
 */
#include "shell_link/link_request.h"

#include "common/le_bytes.h"

#include <bit>

namespace j6host {

Arg Arg::int16(std::int32_t v) {
    Arg a{TYPE_INT16, std::vector<std::uint8_t>(2), std::nullopt};
    // Only the low 16 bits are kept: -1 and 65535 both give FF FF.
    le::put16(a.value, 0, static_cast<std::uint16_t>(v));
    return a;
}

Arg Arg::long32(std::int64_t v) {
    Arg a{TYPE_LONG, std::vector<std::uint8_t>(4), std::nullopt};
    le::put32(a.value, 0, static_cast<std::uint32_t>(v));
    return a;
}

Arg Arg::real(float v) {
    Arg a{TYPE_REAL, std::vector<std::uint8_t>(4), std::nullopt};
    le::put32(a.value, 0, std::bit_cast<std::uint32_t>(v));
    return a;
}

Arg Arg::string(std::string_view cp437Bytes, std::uint8_t type) {
    Arg a;
    a.value.reserve(cp437Bytes.size() + 1);
    a.setString(cp437Bytes, type);
    return a;
}

void Arg::setString(std::string_view cp437Bytes, std::uint8_t stringType) {
    type = stringType;
    // writeRequest does not write the value of an argument whose `at` is set, so a reused pointer
    // argument must lose it.
    at.reset();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(cp437Bytes.data());
    value.assign(bytes, bytes + cp437Bytes.size());
    value.push_back(0);
}

Arg Arg::pointer(std::uint8_t type, Far where) {
    return Arg{type, {}, where};
}

Request Request::named(std::string name, std::vector<Arg> args) {
    return Request{false, 0, std::move(name), std::move(args)};
}

Request Request::coded(std::uint8_t code, std::vector<Arg> args) {
    return Request{true, code, {}, std::move(args)};
}

} // namespace j6host
