/*
 * Tells whether an index still agrees with its data by computing each record's key anew and
 * comparing it with the key met in the index. The constructor parses the index's expression
 * against the open database's fields; if that fails, a reason is kept and later calls do nothing.
 * Keys are either kept during the walk and compared by position, or compared straight from their
 * stored entry. Both ways end in one count of mismatches.
 */
#include "j6db/key_check.h"

#include <algorithm>
#include <cstring>

namespace j6db {

namespace {

// The data file's fields as the key expressions see them, from the open
// database's field table.
dbase::DbfHeader fieldsOf(const dbase::DatabaseControl* db) {
    dbase::DbfHeader header;
    dbase::FieldSpan spans[dbase::MAX_FIELDS];
    header.fieldsEnd = dbase::fieldSpans(db, spans);
    header.recordCount = db->m_rec_count;
    header.recordLength = db->m_rec_len;
    for (std::size_t i = 0; i < db->m_field_count; ++i) {
        const dbase::FieldEntry& entry = db->m_fields[i];
        dbase::DbfField field;
        // strnlen stops at the array's end, so a name that fills it without a closing zero is read
        // correctly.
        field.name = std::string(entry.m_name, strnlen(entry.m_name, sizeof entry.m_name));
        field.type = entry.m_type;
        field.width = entry.m_length;
        field.decimals = entry.m_decimals;
        field.offset = spans[i].offset;
        field.span = spans[i].width;
        header.fields.push_back(field);
    }
    return header;
}

} // namespace

KeyCheck::KeyCheck(const Database& database) : database_(database), kept_(database.control()) {
    const dbase::DatabaseControl* db = database.control();
    const dbase::IndexHeader& index = *db->m_index_hdr;
    const std::string text(index.m_key_expr, strnlen(index.m_key_expr, sizeof index.m_key_expr));
    auto parsed = dbase::KeyExpression::parse(text, fieldsOf(db));
    if (const std::string* why = std::get_if<std::string>(&parsed)) {
        reason_ = "expression not understood: " + text + " (" + *why + ")";
        return;
    }
    dbase::KeyExpression expression = std::get<dbase::KeyExpression>(parsed);
    const bool numeric = index.m_key_numeric != 0;
    // A number key and a character key are not comparable, so a header that contradicts its
    // expression turns the comparison off instead of making every record look stale.
    if (numeric != (expression.kind() == dbase::KeyExpression::NUMBER)) {
        reason_ = "the index header does not fit its expression " + text;
        return;
    }
    inPlace_ = expression.keyInPlace();
    textInPlace_ = numeric ? std::nullopt : inPlace_;
    // Set last: a filled expression_ is what switches the comparing on.
    expression_ = std::move(expression);
}

void KeyCheck::keepCurrentKey() {
    if (expression_) {
        kept_.takeCurrent();
    }
}

// Call only with expression_ set. The result points into record or into computed_, which the next
// computed key overwrites, so it must be used before then.
std::optional<std::span<const std::uint8_t>> KeyCheck::keyOf(std::span<const std::uint8_t> record) {
    if (inPlace_) {
        const auto [offset, width] = *inPlace_;
        // A field at offset 1 with width 10 needs a record of at least 11 bytes; a shorter one
        // gives no key.
        if (offset + width > record.size()) {
            return std::nullopt;
        }
        return record.subspan(offset, width);
    }
    if (!expression_->keyInto(record, computed_).ok()) {
        return std::nullopt;
    }
    return computed_;
}

void KeyCheck::count(bool equal, std::uint16_t recno) {
    if (!equal) {
        // Keeps the first mismatch met, not the lowest record number: mismatches at records 7 and
        // then 3 leave 7 here and a count of 2.
        firstStale_ = stale_ == 0 ? recno : firstStale_;
        ++stale_;
    }
}

// A record whose key cannot be computed is not judged.
void KeyCheck::compare(std::size_t taken, std::uint16_t recno,
                       std::span<const std::uint8_t> record) {
    if (!expression_ || taken >= kept_.size()) {
        return;
    }
    if (const auto key = keyOf(record)) {
        count(kept_.equals(taken, *key), recno);
    }
}

void KeyCheck::compareStoredWhole(std::span<const std::uint8_t> stored, std::uint16_t recno,
                                  std::span<const std::uint8_t> record) {
    if (!expression_) {
        return;
    }
    if (const auto key = keyOf(record)) {
        count(dbase::storedKeyEquals(database_.control(), stored, *key), recno);
    }
}

} // namespace j6db
