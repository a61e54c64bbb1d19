// What the writers share.
#include "j6db/record_writer.h"

namespace j6db {

void putScalar(std::string& out, const Cell& cell) {
    // Without a default case, a compiler that checks enum switches can point out a Cell type added
    // later and not handled here.
    switch (cell.type) {
    case Cell::NUMBER_VALUE:
        out.append(cell.text);
        break;
    case Cell::TRUE_VALUE:
        out.append("true");
        break;
    case Cell::FALSE_VALUE:
        out.append("false");
        break;
    case Cell::NULL_VALUE:
    case Cell::TEXT_VALUE:
        break;
    }
}

std::unique_ptr<RecordWriter> makeWriter(Format format, Output& out) {
    switch (format) {
    case Format::JSON:
        // The writer appends to the Output's own buffer, so the Output must outlive it.
        return makeJsonWriter(out.text(), false);
    case Format::JSON_LINES:
        return makeJsonWriter(out.text(), true);
    case Format::CSV:
    case Format::SQLITE: // made by makeSqliteWriter, not into the output
        // Both formats leave the switch for the CSV writer below, so a caller that wants SQLite
        // must choose makeSqliteWriter beforehand.
        break;
    }
    return makeCsvWriter(out.text());
}

} // namespace j6db
