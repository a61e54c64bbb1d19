// What the writers share.
#include "tools/dbexport/record_writer.h"

namespace dbexport {

void put_scalar(std::string& out, const Cell& cell) {
    switch (cell.type) {
    case Cell::kNumber:
        out.append(cell.text);
        break;
    case Cell::kTrue:
        out.append("true");
        break;
    case Cell::kFalse:
        out.append("false");
        break;
    case Cell::kNull:
    // Listed so that the switch names every type; the writers must handle these two themselves, as
    // the JSON writer does before calling here.
    case Cell::kText:
        break;
    }
}

// The writer keeps a reference to the text of out, so out must live longer. CSV leaves the switch
// for the final return.
std::unique_ptr<RecordWriter> make_writer(Format format, Output& out) {
    switch (format) {
    case Format::kJson:
        return make_json_writer(out.text(), false);
    case Format::kJsonLines:
        return make_json_writer(out.text(), true);
    case Format::kCsv:
        break;
    }
    return make_csv_writer(out.text());
}

} // namespace dbexport
