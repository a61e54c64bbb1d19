// The host's service entry: what it does for each service dbaux calls, with
// the parameter block checked against the area before it is read.
#pragma once

#include "shell_link/link_reply.h"

#include <cstdint>
#include <span>

namespace j6host {

// Serves service `code` with its parameter block at `params`: service 1
// adds the text to reply.shown, the others are recorded in reply.services
// (service 5 writes serviceFiveWord into its block). Returns the status for
// the block: 0 served, 1 refused (the block or the text leaves the area, or
// there is no such service).
std::uint8_t serveService(std::span<std::uint8_t> area, std::uint8_t code, Far params,
                          std::uint16_t serviceFiveWord, Reply& reply);

} // namespace j6host
