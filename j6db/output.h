// Standard output, written in large pieces and only at record boundaries:
// whatever ends the export, what has been written consists of whole records.
#pragma once

#include <cstddef>
#include <string>

namespace j6db {

class Output {
  public:
    explicit Output(int fd) : fd_(fd) { text_.reserve(CHUNK_BYTES + CHUNK_BYTES / 4); }

    // Where a writer appends the text of the record under way.
    std::string& text() { return text_; }

    // The text so far is whole (a record, the header row): it may be
    // written. Writes when enough has gathered. False when a write failed.
    bool commit();

    // Writes every whole piece. False when a write failed.
    bool flush();

    // Forgets the text after the last commit (a record cut short by a
    // failure) and writes the rest.
    bool abandon();

    // Why the last write failed.
    const std::string& error() const { return error_; }

    // The export under way: begun once its header is committed; then
    // commitRecord() after each record, so that an export that stops can
    // say how many records reached the output.
    void beginRecords() { recordsBegun_ = true; }
    bool commitRecord() {
        ++recordsCommitted_;
        return commit();
    }
    bool recordsBegun() const { return recordsBegun_; }
    std::size_t records() const { return recordsWritten_; }

  private:
    static constexpr std::size_t CHUNK_BYTES = 64 * 1024;

    bool writeOut(std::size_t count);

    int fd_;
    std::string text_;
    std::size_t committed_ = 0; // bytes of text_ that are whole
    std::string error_;
    bool recordsBegun_ = false;
    std::size_t recordsCommitted_ = 0;
    std::size_t recordsWritten_ = 0; // of those committed, the ones written out
};

// "j6db: 3 records were written before the export stopped" and the like,
// with a line end: what an export that stops after its header says.
std::string stoppedExportNote(const Output& out);

} // namespace j6db
