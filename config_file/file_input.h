// A file opened for one reading, read as far as its reader asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace confman {

// Whether the open of a FIFO waits for a writer, as an open does, or goes
// on at once (a FIFO without a writer then reads as empty).
enum class FifoOpen { WAIT_FOR_WRITER, NO_WAIT };

class FileInput {
  public:
    // Opens path for reading.
    explicit FileInput(const std::string& path, FifoOpen fifo = FifoOpen::WAIT_FOR_WRITER);
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // 0 when the file is open; otherwise why not, as an errno value. A
    // directory opens on this system but cannot be read: EISDIR.
    int openError() const { return openError_; }

    // The size of a regular file as it was opened; nothing for a pipe or a
    // device, whose end shows only when it comes.
    std::optional<std::size_t> regularSize() const { return regularSize_; }

    // Reads on at the end of bytes until it holds at least `size` bytes or
    // the file ends; it may take more that are there already. A read error
    // ends the file there; readError tells it.
    void readUpTo(std::vector<std::uint8_t>& bytes, std::size_t size);

    bool ended() const { return ended_; }
    int readError() const { return readError_; }

  private:
    int fd_ = -1;
    int openError_ = 0;
    std::optional<std::size_t> regularSize_;
    bool ended_ = false;
    int readError_ = 0;
};

} // namespace confman
