// The outcome of writing a file: nothing, or why it was not written, in words
// for a message box ("Permission denied").
#pragma once

#include "common/result.h"

namespace j6 {

using SaveResult = j6::Result<void>;

} // namespace j6
