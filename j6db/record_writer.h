// The writers of the output formats: each lays records out as text in the
// output; the walk commits the text after each one.
#pragma once

#include "j6db/export_options.h"
#include "j6db/output.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace j6db {

// One value of a record.
struct Cell {
    enum Type { NULL_VALUE, TEXT_VALUE, NUMBER_VALUE, TRUE_VALUE, FALSE_VALUE };
    Type type = NULL_VALUE;
    std::string_view text; // TEXT_VALUE: UTF-8; NUMBER_VALUE: the number as JSON writes it
};

class RecordWriter {
  public:
    virtual ~RecordWriter() = default;
    // Before the first record: the column names (UTF-8), in order.
    virtual void begin(std::span<const std::string> columns) = 0;
    // One record, record recno of the data file: a cell for each column.
    virtual void record(std::uint16_t recno, std::span<const Cell> cells) = 0;
    // After the last record.
    virtual void end() = 0;
};

// Appends a number or a truth value as both formats write it (true,
// false); a text or a missing value appends nothing.
void putScalar(std::string& out, const Cell& cell);

// A writer of format into out.
std::unique_ptr<RecordWriter> makeWriter(Format format, Output& out);

// The CSV writer (csv_writer.cpp) and the JSON writers (json_writer.cpp).
std::unique_ptr<RecordWriter> makeCsvWriter(std::string& out);
std::unique_ptr<RecordWriter> makeJsonWriter(std::string& out, bool onePerLine);

} // namespace j6db
