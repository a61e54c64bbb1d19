// A request as the host writes it into the block: a name or a code, and
// arguments, each a type and the bytes of its value.
#pragma once

#include "shell_link/host_layout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace j6host {

// One argument: a type and the bytes of its value (a string with its NUL),
// or a type and a far pointer the test chose (the value is not written).
struct Arg {
    std::uint8_t type = TYPE_STRING;
    std::vector<std::uint8_t> value;
    std::optional<Far> at;

    static Arg int16(std::int32_t v);
    static Arg long32(std::int64_t v);
    static Arg real(float v);
    static Arg string(std::string_view cp437Bytes, std::uint8_t type = TYPE_STRING);
    // Makes this the string argument Arg::string gives, in the room its value
    // already has (a host that sends many requests reuses its arguments).
    void setString(std::string_view cp437Bytes, std::uint8_t stringType = TYPE_STRING);
    static Arg pointer(std::uint8_t type, Far where);
};

struct Request {
    bool codeForm = false;
    std::uint8_t code = 0; // code form
    std::string name;      // name form: code page 437 bytes, 1 to 17 of them
    std::vector<Arg> args;

    static Request named(std::string name, std::vector<Arg> args = {});
    static Request coded(std::uint8_t code, std::vector<Arg> args = {});
};

} // namespace j6host
