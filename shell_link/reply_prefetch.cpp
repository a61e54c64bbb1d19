/*
 * Hints at two stretches of the area, the block and the value buffers in use, without waiting for
 * either.
 */
#include "shell_link/reply_prefetch.h"

#include "shell_link/host_layout.h"

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace j6host {

namespace {

// The unit in which processors pass memory between them.
constexpr std::size_t CACHE_LINE = 64;

void prefetch(std::span<const std::uint8_t> bytes) {
#if defined(__x86_64__) || defined(__i386__)
    for (std::size_t at = 0; at < bytes.size(); at += CACHE_LINE) {
        _mm_prefetch(reinterpret_cast<const char*>(bytes.data() + at), _MM_HINT_T0);
    }
    // Steps of 64 from an unaligned start can miss the last line: 64 bytes that begin 32 into a
    // line touch two, and the loop asks for one.
    if (!bytes.empty()) {
        _mm_prefetch(reinterpret_cast<const char*>(&bytes.back()), _MM_HINT_T0);
    }
#else
    (void)bytes;
#endif
}

} // namespace

void prefetchReply(std::span<const std::uint8_t> area, std::size_t arguments) {
    prefetch(area.subspan(area::BLOCK_SEGMENT * 16u, block_layout::SIZE));
    // A request may have more arguments than there are buffers; the span must end with the last
    // buffer.
    const std::size_t buffers = std::min(arguments, data_layout::VALUE_BUFFER_COUNT);
    prefetch(area.subspan(area::DATA_SEGMENT * 16u + data_layout::VALUE_BUFFERS.offset,
                          buffers * data_layout::VALUE_BUFFER_SIZE));
}

} // namespace j6host
