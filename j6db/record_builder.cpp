/*
 * Turns rows of input values into one continuous run of fixed-length dBASE II records, collecting
 * faults instead of stopping at the first. The column() calls come first and fix which field each
 * position of a row feeds; row() then appends a blank record and overwrites the parts for which it
 * has values, through store() for fields and storeMark() for the deletion mark. Both report
 * through fault(), which keeps a bounded list. A row with faults still leaves its record behind,
 * so the records are fit for use only while faults() is empty.
 */
#include "j6db/record_builder.h"

#include "common/ascii_case.h"
#include "common/cp437.h"
#include "dbase/stored_value.h"
#include "j6db/field_list.h"

#include <algorithm>
#include <cstdio>

namespace j6db {

namespace {

// This limit also keeps count_ within the 16 bits that recordCount() returns.
constexpr std::size_t MOST_RECORDS = 65535;
constexpr std::uint8_t DELETED = '*';
constexpr std::uint8_t KEPT = ' ';

using ascii::upper;

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The first character of text that code page 437 lacks, as U+XXXX.
std::string missingCharacter(std::string_view text) {
    // The loop has no step of its own: it relies on decodeUtf8 moving `at` past the character it
    // read.
    for (std::size_t at = 0; at < text.size();) {
        const std::optional<char32_t> c = cp437::decodeUtf8(text, at);
        if (!c) {
            return "a byte that is not UTF-8";
        }
        if (!cp437::fromUnicode(*c)) {
            char shown[16];
            std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(*c));
            return shown;
        }
    }
    return "?";
}

} // namespace

RecordBuilder::RecordBuilder(const std::vector<dbase::NewField>& fields, bool truncate)
    : fields_(fields), truncate_(truncate), recordLength_(dbase::newRecordLength(fields)) {
    // Byte 0 of a record is the deletion mark, so the first field starts at 1. Fields of type C
    // width 10, L, and N width 5 get the offsets 1, 11 and 12.
    std::size_t at = 1;
    blankRecord_.assign(recordLength_, ' ');
    blankRecord_[0] = KEPT;
    for (const dbase::NewField& field : fields) {
        offsets_.push_back(at);
        // An unset logical field is stored as '?' and not as a space, so store() can leave it
        // alone when a value is missing.
        if (field.type == 'L') {
            blankRecord_[at] = '?';
        }
        at += field.type == 'L' ? 1 : field.width;
    }
}

std::optional<InputFault> RecordBuilder::column(std::size_t line, std::string_view name) {
    const std::string wanted = upper(name);
    std::size_t field = 0;
    if (wanted == "_DELETED") {
        field = DELETED_COLUMN;
    } else {
        while (field < fields_.size() && upper(fields_[field].name) != wanted) {
            ++field;
        }
        if (field == fields_.size()) {
            std::string names;
            for (const dbase::NewField& f : fields_) {
                names += (names.empty() ? "" : ", ") + f.name;
            }
            return InputFault{line, std::string(name),
                              "the column names no field (the fields: " + names + ")"};
        }
    }
    // DELETED_COLUMN is kept in the same list as the field numbers, so a second _deleted column is
    // refused here too.
    if (std::find(fieldOfColumn_.begin(), fieldOfColumn_.end(), field) != fieldOfColumn_.end()) {
        return InputFault{line, std::string(name), "a second column for the same field"};
    }
    // The position in this list is the position in a row: entry i tells row() where values[i]
    // goes.
    fieldOfColumn_.push_back(field);
    columnNames_.emplace_back(name);
    return std::nullopt;
}

bool RecordBuilder::row(std::size_t line, std::span<const InputValue> values) {
    // Checked before anything is appended, so the record past the limit leaves no bytes in
    // records_.
    if (count_ == MOST_RECORDS) {
        fault(line, "", "more than 65,535 records; a dBASE II data file holds no more");
        stoppedEarly_ = true;
        return false;
    }
    const std::size_t start = records_.size();
    // Starting from the blank record means that absent values, and columns the row is too short to
    // reach, need no work. The insert may move the buffer, so references and spans into records_
    // are taken only after it.
    records_.insert(records_.end(), blankRecord_.begin(), blankRecord_.end());
    for (std::size_t column = 0; column < values.size() && column < fieldOfColumn_.size();
         ++column) {
        const InputValue& value = values[column];
        if (value.kind == InputValue::ABSENT) {
            continue;
        }
        const std::size_t field = fieldOfColumn_[column];
        if (field == DELETED_COLUMN) {
            storeMark(line, value, records_[start]);
            continue;
        }
        const dbase::NewField& spec = fields_[field];
        const std::size_t width = spec.type == 'L' ? 1 : spec.width;
        store(line, field, value,
              std::span<std::uint8_t>(records_).subspan(start + offsets_[field], width));
    }
    ++count_;
    // Tested once the row is finished, so its remaining values are still checked after the limit
    // is reached; fault() drops what exceeds it.
    if (faults_.size() >= MOST_FAULTS) {
        stoppedEarly_ = true;
        return false;
    }
    return true;
}

void RecordBuilder::store(std::size_t line, std::size_t field, const InputValue& value,
                          std::span<std::uint8_t> bytes) {
    const dbase::NewField& spec = fields_[field];
    const std::string& name = spec.name;
    if (value.kind == InputValue::NONE) {
        return; // the blank the record already holds
    }
    if (value.kind == InputValue::BOOLEAN && spec.type != 'L') {
        return fault(line, name,
                     std::string(value.text) + " is a truth value, not for a " +
                         (spec.type == 'N' ? "numeric" : "character") + " field");
    }
    dbase::StoreResult result = dbase::StoreResult::STORED;
    switch (spec.type) {
    case 'L':
        // A number is refused by its kind, before its text is looked at, so an unquoted 1 never
        // reaches storeLogical.
        if (value.kind == InputValue::NUMBER) {
            result = dbase::StoreResult::NOT_LOGICAL;
        } else {
            result = dbase::storeLogical(value.text, bytes[0]);
        }
        break;
    case 'N':
        result = dbase::storeNumber(value.text, spec.decimals, bytes);
        break;
    default: {
        // The length check works on the code page 437 form, which takes one byte for each
        // character. An accented letter that fills two bytes in UTF-8 counts as one here, and the
        // TOO_LONG message gives this count.
        text_.clear();
        if (!cp437::fromUtf8(value.text, text_)) {
            return fault(line, name,
                         quoted(value.text) + " holds a character that code page 437 lacks (" +
                             missingCharacter(value.text) + ")");
        }
        bool cut = false;
        result = dbase::storeCharacter(text_, bytes, truncate_, &cut);
        // Counts shortened values, not the characters lost.
        truncated_ += cut ? 1 : 0;
        break;
    }
    }
    switch (result) {
    case dbase::StoreResult::STORED:
        return;
    case dbase::StoreResult::TOO_LONG:
        return fault(line, name,
                     quoted(value.text) + " is " + std::to_string(text_.size()) +
                         " characters, longer than the field (" + shownType(spec) +
                         "; --truncate cuts such texts)");
    case dbase::StoreResult::NOT_A_NUMBER:
        return fault(line, name, quoted(value.text) + " is not a number");
    case dbase::StoreResult::EXPONENT:
        return fault(line, name,
                     quoted(value.text) + " has an exponent; write the number's digits out");
    case dbase::StoreResult::DOES_NOT_FIT:
        return fault(line, name, quoted(value.text) + " does not fit " + shownType(spec));
    case dbase::StoreResult::NOT_LOGICAL:
        return fault(line, name,
                     quoted(value.text) +
                         " is not a logical value (T, F, Y, N, ?, true, false or blank)");
    }
}

// Goes by the text, so the word true works whether it came as a truth value or as a string. The
// comparison is case-sensitive: TRUE is a fault, although the column's name is matched in either
// case.
void RecordBuilder::storeMark(std::size_t line, const InputValue& value, std::uint8_t& mark) {
    const std::string_view text = value.text;
    if (value.kind == InputValue::NONE || text.empty() || text == "false") {
        mark = KEPT;
    } else if (text == "true") {
        mark = DELETED;
    } else {
        fault(line, "_deleted", quoted(text) + " is not true, false or blank");
    }
}

void RecordBuilder::fault(std::size_t line, const std::string& column, std::string message) {
    if (faults_.size() < MOST_FAULTS) {
        faults_.push_back(InputFault{line, column, std::move(message)});
    }
}

} // namespace j6db
