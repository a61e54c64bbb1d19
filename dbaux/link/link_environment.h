// What a DOS program gets at entry, as the shell hands it to dbaux here: an
// environment entry naming the inherited descriptor of the shared area, the
// descriptor of the channel and dbaux's program segment prefix, for example
//
//   J6_DBAUX_LINK=area=3,channel=4,psp=2000
//
// (descriptors in decimal, the segment in hexadecimal).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dbaux {

constexpr const char* kLinkVariable = "J6_DBAUX_LINK";

struct LinkEnvironment {
    int areaFd = -1;
    int channelFd = -1;
    std::uint16_t psp = 0;
    friend bool operator==(const LinkEnvironment&, const LinkEnvironment&) = default;
};

// The parsed entry, or nothing when it is malformed (a key missing, repeated
// or unknown, or a number out of range).
std::optional<LinkEnvironment> parseLinkEnvironment(std::string_view value);

// Maps the shared area from its descriptor. Nothing when the descriptor is
// not a 1 MiB file that can be mapped for reading and writing.
std::optional<std::span<std::uint8_t>> mapSharedArea(int fd);

} // namespace dbaux
