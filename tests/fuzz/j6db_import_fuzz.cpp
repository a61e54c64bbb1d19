// Any text through the conversion of j6db import, in memory: the rows of
// CSV, JSON or JSON lines into the records of a new data file, with the
// structure fixed or read from the text's first line as --fields. A record
// or a fault with its line, never a fault of the program; and when nothing
// is refused, exactly a record of the structure's length for each row.
//
// Input: byte 0 picks the format (bits 0-1), --truncate (bit 2) and whether
// the first line is a --fields spec (bit 3); the rest is the text.
#include "j6db/field_list.h"
#include "j6db/import_input.h"
#include "j6db/record_builder.h"

#include <cstdlib>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto format = static_cast<j6db::InputFormat>(choice % 3);

    std::vector<dbase::NewField> fields = {
        {"NAME", 'C', 8, 0}, {"PRICE", 'N', 8, 2}, {"OK", 'L', 1, 0}, {"EMP:NMBR", 'N', 3, 0}};
    if (choice & 0x08) {
        const std::size_t end = text.find('\n');
        auto parsed = j6db::parseFieldList(text.substr(0, end));
        if (auto* spec = std::get_if<std::vector<dbase::NewField>>(&parsed)) {
            fields = std::move(*spec);
        }
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    j6db::RecordBuilder builder(fields, (choice & 0x04) != 0);
    const std::optional<j6db::InputFault> stopped = j6db::readRows(format, text, builder);
    if (!stopped && builder.faults().empty() &&
        builder.records().size() !=
            std::size_t{builder.recordCount()} * dbase::newRecordLength(fields)) {
        std::abort();
    }
    return 0;
}
