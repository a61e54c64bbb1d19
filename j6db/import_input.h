// Reading the rows of an import: CSV as export writes it (a header row of
// column names, RFC 4180 quoting, lines ending in CR LF or LF), a JSON
// array of objects, or JSON lines (one object a line). A UTF-8 byte-order
// mark is skipped. The reader hands each row to a sink as it goes; a row's
// values are by column, the columns numbered as the sink was told them.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace j6db {

// A fault in the input, at a line (1-based) and, when known, a column.
struct InputFault {
    std::size_t line = 0;
    std::string column;
    std::string message;
};

struct InputValue {
    enum Kind {
        ABSENT,  // the row does not give the column
        NONE,    // null in JSON
        TEXT,    // a CSV field or a JSON string
        NUMBER,  // a JSON number, as written
        BOOLEAN, // a JSON true or false: text is "true" or "false"
    };
    Kind kind = ABSENT;
    std::string_view text;
};

class RowSink {
  public:
    // A new column, numbered from 0 in the order told. A fault when the
    // column cannot be taken (it names no field).
    virtual std::optional<InputFault> column(std::size_t line, std::string_view name) = 0;
    // One row: a value for each column told so far (ABSENT beyond the row's
    // own). The sink keeps its faults itself; false stops the reading.
    virtual bool row(std::size_t line, std::span<const InputValue> values) = 0;

  protected:
    ~RowSink() = default;
};

enum class InputFormat { CSV, JSON, JSON_LINES };

// Reads text into sink. A fault of the text itself (a quote left open, a
// JSON syntax error, a row of more values than the header has columns)
// stops the reading and is returned; so is the first fault of column().
std::optional<InputFault> readRows(InputFormat format, std::string_view text, RowSink& sink);

} // namespace j6db
