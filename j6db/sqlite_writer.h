// The records of an export as one table of a new SQLite database: named
// after the data file, a _recno column, a column a field typed from it
// (TEXT; INTEGER for numbers without decimals, REAL with them; INTEGER 0/1
// for logicals, NULL for ? and blanks), _deleted when asked; the rows in
// the export's order, all in one transaction. The database is built in
// memory and put in place whole through the safe replace.
#pragma once

#include "j6db/database_pair.h"
#include "j6db/export_plan.h"
#include "j6db/record_writer.h"

#include <memory>
#include <optional>
#include <string>

namespace j6db {

class SqliteWriter : public RecordWriter {
  public:
    // Why the database could not be made so far, or nullopt.
    virtual std::optional<std::string> error() const = 0;
    // Writes the database to path. Nullopt when written; otherwise why not.
    virtual std::optional<std::string> save(const std::string& path) = 0;
};

// A writer for the plan's columns of database; with an index whose key
// expression is one of those fields, the table gets an SQL index on it.
std::unique_ptr<SqliteWriter> makeSqliteWriter(const Database& database, const ExportPlan& plan);

} // namespace j6db
