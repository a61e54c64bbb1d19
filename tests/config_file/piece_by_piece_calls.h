// A base for the tests' stand-ins for the system's calls: a gathered write
// goes out as one write of its first piece, through the stand-in's own
// write, so that a stand-in that shortens, fails or dies in a write sees
// every write the replacement makes (and the replacement takes up again
// after each such short write).
#pragma once

#include "common/file_replace.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace config_test {

class PieceByPieceCalls : public confman::FileSystemCalls {
  public:
    // Each gathered write comes here as one write; a stand-in overrides it.
    virtual long write(int fd, const std::uint8_t* data, std::size_t size) {
        return ::write(fd, data, size);
    }
    long writeGathered(int fd, const struct iovec* pieces, int count) override {
        if (count == 0) {
            return 0;
        }
        return write(fd, static_cast<const std::uint8_t*>(pieces[0].iov_base), pieces[0].iov_len);
    }
};

} // namespace config_test
