/*
 * Decodes the comma-separated key=value entry, then maps the object behind the descriptor it
 * names. parseLinkEnvironment works on the text alone and touches no descriptor; its areaFd is
 * what mapSharedArea takes. SharedMapping holds plain spans, so destroying it unmaps nothing.
 */
#include "dbaux/link_environment.h"

#include "dbaux/handover_page.h"
#include "dbaux/shared_area.h"

#include <charconv>
#include <sys/mman.h>
#include <sys/stat.h>

namespace dbaux {

namespace {

// from_chars reports a value too large for T as an error, and the end test refuses leftovers: "3x"
// and "0x20" both fail although a digit was read.
template <typename T>
bool parseNumber(std::string_view text, int base, T& out) {
    if (text.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc{} && end == text.data() + text.size();
}

} // namespace

std::optional<LinkEnvironment> parseLinkEnvironment(std::string_view value) {
    LinkEnvironment env;
    bool haveArea = false, havePsp = false, haveReady = false;
    // The loop stops once value is empty, so a trailing comma would go unnoticed there. A leading
    // or doubled comma gives an item without '=' and is refused inside the loop.
    if (value.empty() || value.back() == ',') {
        return std::nullopt;
    }
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view item = value.substr(0, comma);
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = item.substr(0, equals);
        const std::string_view number = item.substr(equals + 1);
        bool ok = false;
        // A repeated key fails its !have test, falls through every branch like an unknown key and
        // leaves ok false.
        if (key == "area" && !haveArea) {
            ok = haveArea = parseNumber(number, 10, env.areaFd) && env.areaFd >= 0;
        } else if (key == "psp" && !havePsp) {
            ok = havePsp = parseNumber(number, 16, env.psp);
        } else if (key == "ready" && !haveReady) {
            ok = haveReady = parseNumber(number, 10, env.readyFd) && env.readyFd >= 0;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    if (!haveArea || !havePsp || env.areaFd == env.readyFd) {
        return std::nullopt;
    }
    return env;
}

std::optional<SharedMapping> mapSharedArea(int fd) {
    constexpr std::size_t OBJECT_SIZE = AREA_SIZE + page_layout::SIZE;
    struct stat st {};
    // mmap would accept a shorter file, but touching a page wholly beyond its end raises SIGBUS,
    // hence the size check first.
    if (::fstat(fd, &st) != 0 || static_cast<std::uint64_t>(st.st_size) != OBJECT_SIZE) {
        return std::nullopt;
    }
    void* p = ::mmap(nullptr, OBJECT_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED) {
        return std::nullopt;
    }
    const std::span<std::uint8_t> all(static_cast<std::uint8_t*>(p), OBJECT_SIZE);
    return SharedMapping{all.first(AREA_SIZE), all.subspan(AREA_SIZE)};
}

} // namespace dbaux
