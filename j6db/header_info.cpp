// The description --info prints.
#include "j6db/header_info.h"

#include "common/cp437.h"
#include "dbase/index_header.h"
#include "dbase/index_shape.h"
#include "dbase/raw_record.h"

#include <cstdio>

namespace j6db {

namespace {

// dBASE II keeps the date as month, day and year less 1900.
constexpr std::size_t MONTH = 0, DAY = 1, YEAR = 2;

// Pads the label to 15 places so that the values line up. The value is appended outside the fixed
// buffer, so its length is not limited by it; only a label of more than 31 characters would be
// cut.
void line(std::string& out, const char* label, const std::string& value) {
    char head[32];
    std::snprintf(head, sizeof head, "%-15s", label);
    out.append(head).append(value).push_back('\n');
}

std::string utf8(const char* text) {
    return cp437::toUtf8(std::string_view(text));
}

void describeData(const Database& database, std::string& out) {
    dbase::DatabaseControl* db = database.control();
    std::uint8_t date[3] = {};
    line(out, "data file:", database.dataName());
    line(out, "version:", "2 (dBASE II)");
    line(out, "records:", std::to_string(db->m_rec_count));
    // The date is read first, and the bytes are turned into text only when that worked.
    line(out, "last update:", dbase::dbReadDate(db, date) ? dateText(date) : "unreadable");
    line(out, "record length:", std::to_string(db->m_rec_len) + " bytes");
    line(out, "fields:", std::to_string(db->m_field_count));
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const dbase::FieldEntry& field = db->m_fields[i];
        std::string name = utf8(field.m_name);
        // Pads short names to 11 bytes so the types line up. The max keeps resize() from cutting a
        // name that grew longer than that in UTF-8.
        name.resize(std::max<std::size_t>(name.size(), 11), ' ');
        char shape[48];
        // Decimals are shown for numeric fields that have some; otherwise the width stands alone.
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

// Names the node at fault where the shape tells one. SOUND, or a value not listed, falls through
// to the general message, because this is asked for only after ndxShape has failed.
std::string shapeProblem(const dbase::IndexShape& shape) {
    const std::string node = std::to_string(shape.node);
    switch (shape.problem) {
    case dbase::IndexShape::NODE_TWICE:
        return "the index is damaged: node " + node + " is reached twice";
    case dbase::IndexShape::MISSING_CHILD:
        return "the index is damaged: inner node " + node + " has a child link of 0";
    case dbase::IndexShape::TOO_DEEP:
        return "the index is damaged: node " + node + " lies deeper than any index goes";
    case dbase::IndexShape::SOUND:
        break;
    }
    return "the index is damaged";
}

} // namespace

std::string dateText(const std::uint8_t (&date)[3]) {
    char text[40];
    // Three zero bytes mean no date was set, which is told apart from bytes that make no date.
    if (date[MONTH] == 0 && date[DAY] == 0 && date[YEAR] == 0) {
        return "none";
    }
    // Month and day must be in range before the bytes are shown as a date: 7, 4, 85 give
    // 1985-07-04, while 13, 1, 85 give "not a date (bytes 13 1 85)". The year is one byte added to
    // 1900, so it runs from 1900 to 2155.
    if (date[MONTH] >= 1 && date[MONTH] <= 12 && date[DAY] >= 1 && date[DAY] <= 31) {
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", 1900u + date[YEAR],
                      unsigned{date[MONTH]}, unsigned{date[DAY]});
    } else {
        std::snprintf(text, sizeof text, "not a date (bytes %u %u %u)", unsigned{date[MONTH]},
                      unsigned{date[DAY]}, unsigned{date[YEAR]});
    }
    return text;
}

// Describes the data file, then the index header, then the shape of the index, which takes a walk
// through its nodes. The text is built up in the buffer of `out` and handed on by commit().
std::optional<Failure> writeInfo(const Database& database, Output& out) {
    std::string& text = out.text();
    describeData(database, text);
    // A lambda, so that out.error() is asked when a write has failed and not before.
    const auto writeFailure = [&out] {
        return Failure{EXIT_DAMAGED, "cannot write the output: " + out.error()};
    };
    if (!database.hasIndex()) {
        // Without an index the description ends here, and control()->m_index_hdr below is not
        // touched.
        return out.commit() && out.flush() ? std::nullopt : std::optional(writeFailure());
    }
    const dbase::IndexHeader* header = database.control()->m_index_hdr;
    line(text, "index file:", database.indexName());
    line(text, "key:", utf8(header->m_key_expr));
    line(text, "key type:", header->m_key_numeric ? "numeric" : "character");
    // m_key_size counts 2 bytes more than the key itself, so a size of 22 is shown as 20 bytes.
    line(text, "key width:", std::to_string(header->m_key_size - 2u) + " bytes");
    line(text, "keys per node:", std::to_string(header->m_keys_per_node));
    // Committed before the nodes are walked, so that what the headers say is still printed when
    // the index turns out to be damaged.
    if (!out.commit()) {
        return writeFailure();
    }
    dbase::IndexShape shape{};
    if (!dbase::ndxShape(database.control(), shape)) {
        // Sends out the lines committed so far. The result is not looked at, since the damage to
        // the index is the failure returned either way.
        out.flush();
        return Failure{EXIT_DAMAGED, database.indexName() + ": " + shapeProblem(shape)};
    }
    // These three are filled in by ndxShape and are printed only after it has succeeded.
    line(text, "depth:", std::to_string(shape.depth));
    line(text, "nodes:", std::to_string(shape.nodes));
    line(text, "entries:", std::to_string(shape.entries));
    return out.commit() && out.flush() ? std::nullopt : std::optional(writeFailure());
}

} // namespace j6db
