// Finding and opening the database: the data file and the index file, read
// only, through the same library as dbaux, with a clear reason when a file
// cannot be opened or is not what it should be.
#pragma once

#include "dbaux/dbase/database.h"
#include "tools/dbexport/failure.h"

#include <optional>
#include <string>

namespace dbexport {

// NAME as given when it ends in the extension (in any case), else NAME with
// the extension added: "stock" and "stock.dbf" both name a data file.
std::string with_extension(const std::string& name, const char* extension);

class Database {
  public:
    Database() = default;
    ~Database(); // frees the control block: closes both files, writes nothing
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the data file and, when given, the index. nullopt when open;
    // otherwise why not.
    std::optional<Failure> open(const std::string& data, const std::optional<std::string>& index);

    dbase::DatabaseControl* control() const { return db_; }
    bool has_index() const { return !index_name_.empty(); }
    // The names as the messages show them: as given, with the extension.
    const std::string& data_name() const { return data_name_; }
    const std::string& index_name() const { return index_name_; }

  private:
    dbase::DatabaseControl* db_ = nullptr;
    std::string data_name_;
    std::string index_name_;
};

} // namespace dbexport
