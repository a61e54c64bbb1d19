// Finding the configuration file that a typed name stands for.
#pragma once

#include <string>

namespace confman {

// The name the configuration file has when none is given: confman edits it
// and j6cfg reads it, in the current directory.
inline constexpr const char* DEFAULT_CONFIG_NAME = "j6.cfg";

// The file that a typed name stands for, found as a case-blind file system
// would: the name itself when it exists; otherwise an existing entry of the
// same directory whose name matches without regard to case (the upper-case
// spelling first, then the first in byte order); otherwise the typed name, so
// that a new file takes the spelling the user typed. The directory part is
// taken as given.
std::string resolveConfigPath(const std::string& typedName);

} // namespace confman
