// The cells of a record: its stored bytes turned into the values of the
// chosen columns, with a warning for a field that holds no value of its
// type (the record and the field named; the value becomes null).
#pragma once

#include "dbaux/dbase/raw_record.h"
#include "tools/dbexport/database_files.h"
#include "tools/dbexport/export_plan.h"
#include "tools/dbexport/field_text.h"
#include "tools/dbexport/record_writer.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace dbexport {

// Whether a record's deletion mark says it is deleted.
bool is_deleted(StoredBytes stored);

// Makes the cells of one record at a time; the texts live in buffers of
// its own, reused from record to record.
class RecordCells {
  public:
    RecordCells(const Database& database, const ExportPlan& plan, std::FILE* warnings);

    // The names of the columns: the chosen fields, then _deleted when asked.
    std::vector<std::string> column_names() const;

    // The cells of record recno, whose stored bytes are `stored`; valid
    // until the next call.
    std::span<const Cell> make(std::uint16_t recno, StoredBytes stored);

  private:
    std::string field_name(std::size_t field) const;
    Cell cell(std::uint16_t recno, std::size_t field, StoredBytes bytes, std::string& text);
    void warn(std::uint16_t recno, std::size_t field, StoredBytes bytes, const char* what) const;

    const Database& database_;
    const ExportPlan& plan_;
    std::FILE* warnings_;
    dbase::FieldSpan spans_[dbase::kMaxFields]{};
    std::vector<std::string> texts_;
    std::vector<Cell> cells_;
};

} // namespace dbexport
