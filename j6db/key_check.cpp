#include "j6db/key_check.h"

#include "dbase/index_header.h"
#include "dbase/node_buffer.h"
#include "dbase/numeric_key.h"
#include "dbase/raw_record.h"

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

KeyCheck::KeyCheck(const Database& database) : database_(database) {
    const dbase::DatabaseControl* db = database.control();
    const dbase::IndexHeader& index = *db->m_index_hdr;
    const std::string text(index.m_key_expr, strnlen(index.m_key_expr, sizeof index.m_key_expr));
    auto parsed = dbase::KeyExpression::parse(text, fieldsOf(db));
    if (const std::string* why = std::get_if<std::string>(&parsed)) {
        reason_ = "expression not understood: " + text + " (" + *why + ")";
        return;
    }
    dbase::KeyExpression expression = std::get<dbase::KeyExpression>(parsed);
    numeric_ = index.m_key_numeric != 0;
    if (numeric_ != (expression.kind() == dbase::KeyExpression::NUMBER)) {
        reason_ = "the index header does not fit its expression " + text;
        return;
    }
    keyBytes_ = numeric_ ? sizeof(double) : index.m_key_size - 2u;
    kept_.resize((std::size_t{db->m_rec_count} + 1) * keyBytes_);
    expression_ = std::move(expression);
}

void KeyCheck::keepCurrentKey(std::uint16_t recno) {
    const dbase::KeyEntry* current = database_.control()->m_index_hdr->m_current;
    if (!expression_ || current == nullptr || recno > database_.control()->m_rec_count) {
        return;
    }
    std::uint8_t* into = kept_.data() + std::size_t{recno} * keyBytes_;
    // Numeric: the decoded double in its bytes, compared by value below.
    std::memcpy(into, current->m_key, std::min<std::size_t>(keyBytes_, current->keyBytes));
}

void KeyCheck::compare(std::uint16_t recno, std::span<const std::uint8_t> record) {
    if (!expression_ || recno > database_.control()->m_rec_count) {
        return;
    }
    const dbase::RecordKey key = expression_->keyOf(record);
    if (key.bytes.empty()) {
        return; // a record whose key cannot be computed is not judged
    }
    const std::uint8_t* kept = kept_.data() + std::size_t{recno} * keyBytes_;
    bool same = false;
    if (numeric_) {
        double stored = 0;
        double computed = 0;
        std::memcpy(&stored, kept, sizeof stored);
        dbase::numeric_key_decode(computed, key.bytes);
        same = stored == computed;
    } else {
        // The index's text ends at a zero byte, the computed key never does.
        // A key size other than the expression's makes the writer's keys
        // blank-padded or cut to it; the computed key is fitted alike.
        std::vector<std::uint8_t> fitted = key.bytes;
        fitted.resize(keyBytes_, ' ');
        const std::size_t length = strnlen(reinterpret_cast<const char*>(kept), keyBytes_);
        same = length == strnlen(reinterpret_cast<const char*>(fitted.data()), keyBytes_) &&
               std::equal(kept, kept + length, fitted.begin());
    }
    if (!same) {
        firstStale_ = stale_ == 0 ? recno : firstStale_;
        ++stale_;
    }
}

} // namespace j6db
