// A record's stored bytes to cells.
#include "tools/dbexport/record_cells.h"

#include "common/cp437.h"

namespace dbexport {

namespace {

constexpr std::uint8_t kDeletedMark = '*';

} // namespace

// A record without bytes counts as not deleted, which also keeps stored[0] from being read when it
// does not exist.
bool is_deleted(StoredBytes stored) {
    return !stored.empty() && stored[0] == kDeletedMark;
}

// Keeps references to database and plan, so both must outlive this object. Texts and cells get
// their full size here and are not resized later: each text cell views the buffer of its own
// column. With --deleted there is one more column than chosen fields.
RecordCells::RecordCells(const Database& database, const ExportPlan& plan, std::FILE* warnings)
    : database_(database), plan_(plan), warnings_(warnings) {
    dbase::field_spans(database.control(), spans_);
    const std::size_t columns = plan.fields.size() + (plan.deleted ? 1 : 0);
    texts_.resize(columns);
    cells_.resize(columns);
}

std::vector<std::string> RecordCells::column_names() const {
    std::vector<std::string> names;
    for (const std::size_t field : plan_.fields) {
        names.push_back(field_name(field));
    }
    if (plan_.deleted) {
        names.emplace_back("_deleted");
    }
    return names;
}

// The offsets count from the start of stored, the deletion mark included. subspan does not check
// its bounds, so stored must hold the whole record.
std::span<const Cell> RecordCells::make(std::uint16_t recno, StoredBytes stored) {
    for (std::size_t column = 0; column < plan_.fields.size(); ++column) {
        const std::size_t field = plan_.fields[column];
        const dbase::FieldSpan& span = spans_[field];
        cells_[column] =
            cell(recno, field, stored.subspan(span.m_offset, span.m_width), texts_[column]);
    }
    if (plan_.deleted) {
        // The extra column is the last one, after the chosen fields. It holds a truth value and
        // needs no text.
        cells_.back() = Cell{is_deleted(stored) ? Cell::kTrue : Cell::kFalse, {}};
    }
    return cells_;
}

std::string RecordCells::field_name(std::size_t field) const {
    return cp437::toUtf8(std::string_view(database_.control()->m_fields[field].m_name));
}

// The cell returned for a number or a text is a view into text, so that buffer must stay unchanged
// while the cell is in use. A blank or unreadable value becomes a null cell; only the unreadable
// one is warned about.
Cell RecordCells::cell(std::uint16_t recno, std::size_t field, StoredBytes bytes,
                       std::string& text) {
    const dbase::FieldEntry& entry = database_.control()->m_fields[field];
    // Clearing drops the value of the previous record but in practice keeps the capacity, which
    // saves an allocation for each field.
    text.clear();
    switch (entry.m_type) {
    case 'N':
        switch (number_text(bytes, entry.m_decimals, text)) {
        case NumberRead::kNumber:
            return Cell{Cell::kNumber, text};
        case NumberRead::kBlank:
            return Cell{};
        case NumberRead::kNotANumber:
            warn(recno, field, bytes, "is not a number");
            return Cell{};
        }
        return Cell{};
    case 'L':
        switch (logical_value(bytes[0])) {
        case LogicalRead::kTrue:
            return Cell{Cell::kTrue, {}};
        case LogicalRead::kFalse:
            return Cell{Cell::kFalse, {}};
        case LogicalRead::kUnknown:
            return Cell{};
        case LogicalRead::kNotLogical:
            warn(recno, field, bytes, "is not a logical value");
            return Cell{};
        }
        return Cell{};
    // Every type other than 'N' and 'L' is exported as text, without a warning.
    default:
        character_text(bytes, plan_.keep_blanks, text);
        return Cell{Cell::kText, text};
    }
}

// Shows the stored bytes as well as the record and field, since the output itself will only say
// null. The export goes on afterwards.
void RecordCells::warn(std::uint16_t recno, std::size_t field, StoredBytes bytes,
                       const char* what) const {
    std::fprintf(warnings_, "dbexport: %s: record %u, field %s: \"%s\" %s; exported as null\n",
                 database_.data_name().c_str(), unsigned{recno}, field_name(field).c_str(),
                 shown_text(bytes).c_str(), what);
}

} // namespace dbexport
