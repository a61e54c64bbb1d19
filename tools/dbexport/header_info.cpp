// The description --info prints.
#include "tools/dbexport/header_info.h"

#include "common/cp437.h"
#include "dbaux/dbase/index_header.h"
#include "dbaux/dbase/index_shape.h"
#include "dbaux/dbase/raw_record.h"

#include <cstdio>

namespace dbexport {

namespace {

// dBASE II keeps the date as month, day and year less 1900.
constexpr std::size_t kMonth = 0, kDay = 1, kYear = 2;

// Pads the label to 15 columns so that the values line up. The longest labels used here have 14
// characters, which leaves one blank; a longer one would touch its value.
void line(std::string& out, const char* label, const std::string& value) {
    char head[32];
    std::snprintf(head, sizeof head, "%-15s", label);
    out.append(head).append(value).push_back('\n');
}

std::string utf8(const char* text) {
    return cp437::toUtf8(std::string_view(text));
}

void describe_data(const Database& database, std::string& out) {
    dbase::DatabaseControl* db = database.control();
    std::uint8_t date[3] = {};
    line(out, "data file:", database.data_name());
    line(out, "version:", "2 (dBASE II)");
    line(out, "records:", std::to_string(db->m_rec_count));
    // A date that cannot be read does not end the description; the line says so and the rest
    // follows. The bytes are used only when the read succeeded.
    line(out, "last update:", dbase::db_read_date(db, date) ? date_text(date) : "unreadable");
    line(out, "record length:", std::to_string(db->m_rec_len) + " bytes");
    line(out, "fields:", std::to_string(db->m_field_count));
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const dbase::FieldEntry& field = db->m_fields[i];
        std::string name = utf8(field.m_name);
        // Fills the name up to 11 bytes, so QTY gets 8 blanks. The max is needed because resize
        // would cut a longer name.
        name.resize(std::max<std::size_t>(name.size(), 11), ' ');
        char shape[48];
        // Decimals are shown only for a numeric field that has them; an N field with 0 decimals
        // looks like a field of any other type.
        if (field.m_type == 'N' && field.m_decimals > 0) {
            std::snprintf(shape, sizeof shape, "%3u, %u decimals", unsigned{field.m_length},
                          unsigned{field.m_decimals});
        } else {
            std::snprintf(shape, sizeof shape, "%3u", unsigned{field.m_length});
        }
        out.append("  ")
            .append(name)
            .append(cp437::toUtf8(std::string_view(&field.m_type, 1)))
            .append(" ")
            .append(shape)
            .push_back('\n');
    }
}

// Called only after ndx_shape has returned false. The node number is part of the texts for the
// named problems; a failure that comes with kSound gets the general sentence at the end.
std::string shape_problem(const dbase::IndexShape& shape) {
    const std::string node = std::to_string(shape.m_node);
    switch (shape.m_problem) {
    case dbase::IndexShape::kNodeTwice:
        return "the index is damaged: node " + node + " is reached twice";
    case dbase::IndexShape::kMissingChild:
        return "the index is damaged: inner node " + node + " has a child link of 0";
    case dbase::IndexShape::kTooDeep:
        return "the index is damaged: node " + node + " lies deeper than any index goes";
    case dbase::IndexShape::kSound:
        break;
    }
    return "the index is damaged";
}

} // namespace

std::string date_text(const std::uint8_t (&date)[3]) {
    char text[40];
    // Tested first, since a month of 0 would otherwise be reported as not a date.
    if (date[kMonth] == 0 && date[kDay] == 0 && date[kYear] == 0) {
        return "none";
    }
    // Checks the ranges only, not the length of the month: the bytes 7, 4, 83 give 1983-07-04, and
    // 2, 31, 83 give 1983-02-31.
    if (date[kMonth] >= 1 && date[kMonth] <= 12 && date[kDay] >= 1 && date[kDay] <= 31) {
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", 1900u + date[kYear],
                      unsigned{date[kMonth]}, unsigned{date[kDay]});
    } else {
        std::snprintf(text, sizeof text, "not a date (bytes %u %u %u)", unsigned{date[kMonth]},
                      unsigned{date[kDay]}, unsigned{date[kYear]});
    }
    return text;
}

// Gathers the lines in the output's own buffer and commits them in one or two steps. Without an
// index there is one commit and a flush. With an index the header lines are committed before the
// nodes are visited, and the totals follow only if the shape is sound.
std::optional<Failure> write_info(const Database& database, Output& out) {
    std::string& text = out.text();
    describe_data(database, text);
    // Captures out by reference, so the error text is fetched when the failure is made and not
    // when the lambda is defined.
    const auto write_failure = [&out] {
        return Failure{kExitDamaged, "cannot write the output: " + out.error()};
    };
    if (!database.has_index()) {
        return out.commit() && out.flush() ? std::nullopt : std::optional(write_failure());
    }
    const dbase::IndexHeader* header = database.control()->m_index_hdr;
    line(text, "index file:", database.index_name());
    line(text, "key:", utf8(header->m_key_expr));
    line(text, "key type:", header->m_key_numeric ? "numeric" : "character");
    // Two bytes of m_key_size are not counted as key, so a stored size of 12 is shown as 10 bytes.
    line(text, "key width:", std::to_string(header->m_key_size - 2u) + " bytes");
    line(text, "keys per node:", std::to_string(header->m_keys_per_node));
    // Has to come before ndx_shape: whatever the node visit meets, the description up to here is
    // already committed.
    if (!out.commit()) {
        return write_failure();
    }
    dbase::IndexShape shape{};
    if (!dbase::ndx_shape(database.control(), shape)) {
        // The result is ignored because the damaged index is the failure to report; the flush only
        // pushes out the lines committed above.
        out.flush();
        return Failure{kExitDamaged, database.index_name() + ": " + shape_problem(shape)};
    }
    line(text, "depth:", std::to_string(shape.m_depth));
    line(text, "nodes:", std::to_string(shape.m_nodes));
    line(text, "entries:", std::to_string(shape.m_entries));
    return out.commit() && out.flush() ? std::nullopt : std::optional(write_failure());
}

} // namespace dbexport
