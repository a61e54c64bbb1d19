// A record's stored bytes to cells.
#include "j6db/record_cells.h"

#include "common/cp437.h"

namespace j6db {

namespace {

constexpr std::uint8_t DELETED_MARK = '*';

} // namespace

// A record without bytes counts as not deleted; the test for emptiness also guards the read of the
// first byte.
bool isDeleted(StoredBytes stored) {
    return !stored.empty() && stored[0] == DELETED_MARK;
}

RecordCells::RecordCells(const Database& database, const ExportPlan& plan, std::FILE* warnings)
    : database_(database), plan_(plan), warnings_(warnings) {
    dbase::fieldSpans(database.control(), spans_);
    const std::size_t columns = plan.fields.size() + (plan.deleted ? 1 : 0);
    // Both vectors get their full size here and keep it. The cells hold views into texts_, and
    // resizing that vector could move the strings away from under them.
    texts_.resize(columns);
    cells_.resize(columns);
}

std::vector<std::string> RecordCells::columnNames() const {
    std::vector<std::string> names;
    // Must keep the same order as make(), since names and cells are matched by position alone.
    for (const std::size_t field : plan_.fields) {
        names.push_back(fieldName(field));
    }
    if (plan_.deleted) {
        names.emplace_back("_deleted");
    }
    return names;
}

std::span<const Cell> RecordCells::make(std::uint16_t recno, StoredBytes stored) {
    for (std::size_t column = 0; column < plan_.fields.size(); ++column) {
        // The column is the place in the output, the field its number in the data file. With
        // plan_.fields {2, 0}, column 0 is cut from the record by spans_[2].
        const std::size_t field = plan_.fields[column];
        const dbase::FieldSpan& span = spans_[field];
        cells_[column] =
            cell(recno, field, stored.subspan(span.offset, span.width), texts_[column]);
    }
    if (plan_.deleted) {
        cells_.back() = Cell{isDeleted(stored) ? Cell::TRUE_VALUE : Cell::FALSE_VALUE, {}};
    }
    return cells_;
}

std::string RecordCells::fieldName(std::size_t field) const {
    // The names are indexed by the data file's field number, not by the output column.
    return plan_.names[field];
}

Cell RecordCells::cell(std::uint16_t recno, std::size_t field, StoredBytes bytes,
                       std::string& text) {
    const dbase::FieldEntry& entry = database_.control()->m_fields[field];
    text.clear();
    switch (entry.m_type) {
    case 'N':
        switch (numberText(bytes, entry.m_decimals, text)) {
        case NumberRead::NUMBER:
            return Cell{Cell::NUMBER_VALUE, text};
        case NumberRead::BLANK:
            // A default Cell is null. A blank number is an ordinary missing value and gives no
            // warning, unlike bytes that are no number.
            return Cell{};
        case NumberRead::NOT_A_NUMBER:
            warn(recno, field, bytes, "is not a number");
            return Cell{};
        }
        return Cell{};
    case 'L':
        switch (logicalValue(bytes[0])) {
        case LogicalRead::IS_TRUE:
            return Cell{Cell::TRUE_VALUE, {}};
        case LogicalRead::IS_FALSE:
            return Cell{Cell::FALSE_VALUE, {}};
        case LogicalRead::UNKNOWN:
            // An unknown logical value likewise becomes null without a warning.
            return Cell{};
        case LogicalRead::NOT_LOGICAL:
            warn(recno, field, bytes, "is not a logical value");
            return Cell{};
        }
        return Cell{};
    default:
        // Takes character fields and any type other than N and L. The result is a text cell even
        // when the text is empty, never a null.
        characterText(bytes, plan_.keepBlanks, text);
        return Cell{Cell::TEXT_VALUE, text};
    }
}

void RecordCells::warn(std::uint16_t recno, std::size_t field, StoredBytes bytes,
                       const char* what) const {
    // Only reports: cell() returns the null itself and the export goes on.
    std::fprintf(warnings_, "j6db: %s: record %u, field %s: \"%s\" %s; exported as null\n",
                 database_.dataName().c_str(), unsigned{recno}, fieldName(field).c_str(),
                 shownText(bytes).c_str(), what);
}

} // namespace j6db
