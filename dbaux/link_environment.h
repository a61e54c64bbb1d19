// What a DOS program gets at entry, as the shell hands it to dbaux here: an
// environment entry naming the inherited descriptor of the shared object
// (the 1 MiB area and the hand-over page after it), dbaux's program segment
// prefix and, optionally, a descriptor that dbaux closes once it has taken
// up the link, for example
//
//   J6_DBAUX_LINK=area=3,psp=2000,ready=4
//
// (descriptors in decimal, the segment in hexadecimal).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dbaux {

constexpr const char* LINK_VARIABLE = "J6_DBAUX_LINK";

struct LinkEnvironment {
    int areaFd = -1;
    std::uint16_t psp = 0;
    int readyFd = -1; // -1: not given
    friend bool operator==(const LinkEnvironment&, const LinkEnvironment&) = default;
};

// The parsed entry, or nothing when it is malformed (a key missing, repeated
// or unknown, or a number out of range).
std::optional<LinkEnvironment> parseLinkEnvironment(std::string_view value);

// The shared object as dbaux maps it: the real-mode area, then the page.
struct SharedMapping {
    std::span<std::uint8_t> area;
    std::span<std::uint8_t> page;
};

// Maps the shared object from its descriptor. Nothing when the descriptor is
// not a file of exactly 1 MiB and one page that can be mapped for reading
// and writing.
std::optional<SharedMapping> mapSharedArea(int fd);

} // namespace dbaux
