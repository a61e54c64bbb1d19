#include "j6cfg/config_files.h"

#include "config_file/config_image.h"
#include "config_file/config_store.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace j6cfg {

std::string failureReason(const confman::LoadFailure& failure) {
    switch (failure.kind) {
    case confman::LoadFailureKind::CANNOT_OPEN:
        return std::strerror(failure.systemError);
    case confman::LoadFailureKind::WRONG_VERSION:
        return "Incorrect version of the J6 configuration file: its version word is " +
               std::to_string(failure.value) + ", not " +
               std::to_string(confman::CONFIG_FORMAT_VERSION);
    default:
        return confman::damageText(failure);
    }
}

FileRead readConfigFile(const std::string& path, confman::ConfigImage& image) {
    const confman::LoadResult result = confman::loadConfiguration(image, path);
    switch (confman::loadStatus(result)) {
    case confman::LoadStatus::LOADED:
        return {FileOutcome::LOADED, {}};
    case confman::LoadStatus::CANNOT_OPEN:
        return {FileOutcome::CANNOT_OPEN, failureReason(result.error())};
    case confman::LoadStatus::WRONG_VERSION:
    case confman::LoadStatus::DAMAGED:
        break;
    }
    return {FileOutcome::REFUSED, failureReason(result.error())};
}

bool readWholeFile(const std::string& path, std::size_t maxSize, std::string& contents,
                   std::string& reason) {
    const bool standardInput = path == "-";
    std::FILE* file = standardInput ? stdin : std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    contents.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        contents.append(buffer, n);
        if (contents.size() > maxSize) {
            reason = "longer than " + std::to_string(maxSize) + " bytes";
            ok = false;
            break;
        }
        if (n < sizeof buffer) {
            if (std::ferror(file)) {
                reason = std::strerror(errno);
                ok = false;
            }
            break;
        }
    }
    if (!standardInput) {
        std::fclose(file);
    }
    return ok;
}

} // namespace j6cfg
