/*
 * Gives the commands their file input in two forms. readConfigFile has confman load a
 * configuration into an image and folds its load statuses into two outcomes, with failureReason
 * supplying the words. readWholeFile takes a file or standard input as raw bytes up to a limit.
 * Both hand failures back as text and print nothing themselves.
 */
#include "j6cfg/config_files.h"

#include "config_file/config_image.h"
#include "config_file/config_store.h"

#include <fcntl.h>
#include <unistd.h>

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

j6::Result<void, FileProblem> readConfigFile(const std::string& path, confman::ConfigImage& image) {
    const confman::LoadResult result = confman::loadConfiguration(image, path);
    switch (confman::loadStatus(result)) {
    case confman::LoadStatus::LOADED:
        return {};
    case confman::LoadStatus::CANNOT_OPEN:
        return j6::fail(FileProblem{FileOutcome::CANNOT_OPEN, failureReason(result.error())});
    case confman::LoadStatus::WRONG_VERSION:
    case confman::LoadStatus::DAMAGED:
        break;
    }
    // A wrong version and damage both end here: the outcome is REFUSED for either, and only the
    // reason tells them apart.
    return j6::fail(FileProblem{FileOutcome::REFUSED, failureReason(result.error())});
}

namespace {

// The file open for reading; without waiting for a writer when told so.
std::FILE* openForReading(const std::string& path, FifoOpen fifo) {
    if (fifo == FifoOpen::WAIT_FOR_WRITER) {
        return std::fopen(path.c_str(), "rb");
    }
    // Without O_NONBLOCK this open would hang on a FIFO that has no writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // Reads wait for the bytes again once the open is done.
    const int flags = ::fcntl(fd, F_GETFL);
    // Were O_NONBLOCK left on, a read from a FIFO whose writer has sent nothing yet would fail
    // with EAGAIN instead of waiting.
    std::FILE* file =
        flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "rb");
    if (file == nullptr) {
        // close() may change errno, and readWholeFile builds its reason from the value left here.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

} // namespace

bool readWholeFile(const std::string& path, std::size_t maxSize, std::string& contents,
                   std::string& reason, FifoOpen fifo) {
    const bool standardInput = path == "-";
    std::FILE* file = standardInput ? stdin : openForReading(path, fifo);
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
        // Tested after the append, so contents can pass maxSize by up to one buffer before the
        // loop stops; a file of exactly maxSize bytes is accepted.
        if (contents.size() > maxSize) {
            reason = "longer than " + std::to_string(maxSize) + " bytes";
            ok = false;
            break;
        }
        // fread comes back short only at the end of the input or on an error, and ferror tells
        // which.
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
