// Reading the files the commands are given: configuration files as confman
// reads them, and texts.
#pragma once

#include "common/result.h"

#include "config_file/file_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace confman {
class ConfigImage;
struct LoadFailure;
} // namespace confman

namespace j6cfg {

enum class FileOutcome {
    CANNOT_OPEN, // no such file, no access, a directory: confman would take the defaults
    REFUSED,     // confman would not start on it: wrong version or damaged
};

// Why the image does not hold the file.
struct FileProblem {
    FileOutcome outcome;
    std::string reason; // in a few words
};

// Reads the configuration file at path as confman does.
j6::Result<void, FileProblem> readConfigFile(const std::string& path, confman::ConfigImage& image);

// Why confman does not take a file, in a few words: the system's words for
// one it cannot open, the version word read, or the damage.
std::string failureReason(const confman::LoadFailure& failure);

// How a FIFO is opened: an open waits for a writer, unless told not to (a
// FIFO without one then reads as empty).
using confman::FifoOpen;

// The whole of a file ("-": standard input) as bytes. False with the
// reason when it cannot be read or is longer than maxSize.
bool readWholeFile(const std::string& path, std::size_t maxSize, std::string& contents,
                   std::string& reason, FifoOpen fifo = FifoOpen::WAIT_FOR_WRITER);

} // namespace j6cfg
