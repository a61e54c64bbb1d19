// Asking the processor early for the cache lines a hand-back will be read
// from. dbaux wrote them on its own processor, so each comes from there, at
// the cost of about a hand-over; read one after another (the status, then a
// slot, then its value) they would cost one such wait each, asked for
// together they arrive in about the time of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace j6host {

// The block, and the value buffers of the first `arguments` arguments in
// dbaux's data segment, where "read" puts its values (docs/host-link.md).
// A hint only: nothing is read, and a result that lies elsewhere is read as
// fast as without it.
void prefetchReply(std::span<const std::uint8_t> area, std::size_t arguments);

} // namespace j6host
