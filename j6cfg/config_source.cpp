#include "j6cfg/config_source.h"

#include "config_file/config_image.h"
#include "config_file/config_path.h"
#include "config_file/config_store.h"
#include "j6cfg/config_files.h"
#include "j6cfg/verbs.h"

#include <sys/stat.h>

#include <cerrno>

namespace j6cfg {

bool readConfigSource(const ConfigSource& config, confman::ConfigImage& image) {
    if (!config) {
        confman::setDefaultConfiguration(image);
        return true;
    }
    const std::string path = confman::resolveConfigPath(*config);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
        // The defaults in its place would read as the file's contents, and
        // a load of that text would reset the file.
        complain(path + ": no such file; use --defaults for the built-in configuration");
        return false;
    }
    if (const auto read = readConfigFile(path, image); !read) {
        complain(path + ": " + read.error().reason);
        return false;
    }
    return true;
}

} // namespace j6cfg
