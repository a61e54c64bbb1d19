// The cells of a record: its stored bytes turned into the values of the
// chosen columns, with a warning for a field that holds no value of its
// type (the record and the field named; the value becomes null).
#pragma once

#include "dbase/raw_record.h"
#include "j6db/database_pair.h"
#include "j6db/export_plan.h"
#include "j6db/field_text.h"
#include "j6db/record_writer.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace j6db {

// Whether a record's deletion mark says it is deleted.
bool isDeleted(StoredBytes stored);

// Makes the cells of one record at a time; the texts live in buffers of
// its own, reused from record to record.
class RecordCells {
  public:
    RecordCells(const Database& database, const ExportPlan& plan, std::FILE* warnings);

    // The names of the columns: the chosen fields, then _deleted when asked.
    std::vector<std::string> columnNames() const;

    // The cells of record recno, whose stored bytes are `stored`; valid
    // until the next call.
    std::span<const Cell> make(std::uint16_t recno, StoredBytes stored);

  private:
    std::string fieldName(std::size_t field) const;
    Cell cell(std::uint16_t recno, std::size_t field, StoredBytes bytes, std::string& text);
    void warn(std::uint16_t recno, std::size_t field, StoredBytes bytes, const char* what) const;

    const Database& database_;
    const ExportPlan& plan_;
    std::FILE* warnings_;
    dbase::FieldSpan spans_[dbase::MAX_FIELDS]{};
    std::vector<std::string> texts_;
    std::vector<Cell> cells_;
};

} // namespace j6db
