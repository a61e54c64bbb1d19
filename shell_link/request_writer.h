// Writing a request into the block: the request field, the argument slots,
// the count, and the argument values in the host's own memory.
#pragma once

#include "common/result.h"
#include "shell_link/link_request.h"

#include <cstdint>
#include <span>
#include <string>

namespace j6host {

// Writes the request into the area; the reason when it cannot be laid out
// (a name of the wrong length, more than 127 arguments, values that need
// more than the host's memory), and nothing is written then.
j6::Result<void> writeRequest(std::span<std::uint8_t> area, const Request& request);

} // namespace j6host
