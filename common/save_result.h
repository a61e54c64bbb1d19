// The outcome of writing a file: nothing, or why it was not written, in words
// for a message box ("Permission denied").
#pragma once

#include "common/result.h"

namespace confman {

using SaveResult = j6::Result<void>;

} // namespace confman
