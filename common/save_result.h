// The outcome of writing a file: whether it was written, and why not.
#pragma once

#include <string>

namespace confman {

struct SaveResult {
    bool ok;
    std::string reason; // when !ok: why, in words for a message box ("Permission denied")
};

} // namespace confman
