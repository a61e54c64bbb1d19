// The configuration a command is given: a file read as confman reads it, or
// the built-in defaults.
#pragma once

#include "j6cfg/j6cfg_options.h"

namespace confman {
class ConfigImage;
}

namespace j6cfg {

// Fills image from config. A file that does not exist or cannot be read is
// complained of on standard error and gives false.
bool readConfigSource(const ConfigSource& config, confman::ConfigImage& image);

} // namespace j6cfg
