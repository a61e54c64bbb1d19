// Writing the whole pieces of the output.
#include "j6db/output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace j6db {

// Counts the records known to have been written out, not those merely committed, so text still
// waiting in the buffer is left out of the number.
std::string stoppedExportNote(const Output& out) {
    const std::size_t n = out.records();
    const std::string what = n == 0   ? "no record was"
                             : n == 1 ? "1 record was"
                                      : std::to_string(n) + " records were";
    return "j6db: " + what + " written before the export stopped\n";
}

bool Output::commit() {
    // The mark moves past everything gathered so far. Below CHUNK_BYTES nothing is written, so
    // true does not mean that the text has left the buffer.
    committed_ = text_.size();
    return committed_ < CHUNK_BYTES || flush();
}

bool Output::flush() {
    return writeOut(committed_);
}

bool Output::abandon() {
    text_.resize(committed_);
    return flush();
}

bool Output::writeOut(std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t wrote = ::write(fd_, text_.data() + done, count - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            error_ = wrote < 0 ? std::strerror(errno) : "nothing could be written";
            // What went out before the failure leaves the buffer and the mark shrinks with it, so
            // a later flush starts at the first unwritten byte and repeats nothing.
            text_.erase(0, done);
            committed_ -= done;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // Must be compared before committed_ shrinks below.
    if (count == committed_) {
        recordsWritten_ = recordsCommitted_;
    }
    text_.erase(0, count);
    committed_ -= count;
    return true;
}

} // namespace j6db
