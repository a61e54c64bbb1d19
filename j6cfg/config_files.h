// Reading the files the commands are given: configuration files as confman
// reads them, and texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace confman {
class ConfigImage;
}

namespace j6cfg {

enum class FileOutcome {
    LOADED,      // the image holds the file
    CANNOT_OPEN, // no such file, no access, a directory: confman would take the defaults
    REFUSED,     // confman would not start on it: wrong version or damaged
};

struct FileRead {
    FileOutcome outcome;
    std::string reason; // when not LOADED: why, in a few words
};

// Reads the configuration file at path as confman does.
FileRead readConfigFile(const std::string& path, confman::ConfigImage& image);

// Why a file cannot be opened for reading, in the system's words.
std::string cannotOpenReason(const std::string& path);

// How a FIFO is opened: an open waits for a writer, unless told not to (a
// FIFO without one then reads as empty).
enum class FifoOpen { WAIT_FOR_WRITER, NO_WAIT };

// The whole of a file ("-": standard input) as bytes. False with the
// reason when it cannot be read or is longer than maxSize.
bool readWholeFile(const std::string& path, std::size_t maxSize, std::string& contents,
                   std::string& reason, FifoOpen fifo = FifoOpen::WAIT_FOR_WRITER);

} // namespace j6cfg
