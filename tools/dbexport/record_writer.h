// The writers of the output formats: each lays records out as text in the
// output; the walk commits the text after each one.
#pragma once

#include "tools/dbexport/options.h"
#include "tools/dbexport/output.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dbexport {

// One value of a record.
struct Cell {
    enum Type { kNull, kText, kNumber, kTrue, kFalse };
    Type type = kNull;
    std::string_view text; // kText: UTF-8; kNumber: the number as JSON writes it
};

class RecordWriter {
  public:
    virtual ~RecordWriter() = default;
    // Before the first record: the column names (UTF-8), in order.
    virtual void begin(std::span<const std::string> columns) = 0;
    // One record: a cell for each column.
    virtual void record(std::span<const Cell> cells) = 0;
    // After the last record.
    virtual void end() = 0;
};

// Appends a number or a truth value as both formats write it (true,
// false); a text or a missing value appends nothing.
void put_scalar(std::string& out, const Cell& cell);

// A writer of format into out.
std::unique_ptr<RecordWriter> make_writer(Format format, Output& out);

// The CSV writer (csv_writer.cpp) and the JSON writers (json_writer.cpp).
std::unique_ptr<RecordWriter> make_csv_writer(std::string& out);
std::unique_ptr<RecordWriter> make_json_writer(std::string& out, bool one_a_line);

} // namespace dbexport
