// Reading what dbaux handed back: the status, the count, and the value of
// every slot whose mark is clear, each pointer checked against the area.
#pragma once

#include "shell_link/link_reply.h"

#include <cstdint>
#include <span>

namespace j6host {

// Fills reply.status, reply.count and reply.results from the block.
void collectResults(std::span<const std::uint8_t> area, Reply& reply);

} // namespace j6host
