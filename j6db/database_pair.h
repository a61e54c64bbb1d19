// Finding and opening the database: the data file and the index file, read
// only, through the same library as dbaux, with a clear reason when a file
// cannot be opened or is not what it should be.
#pragma once

#include "dbase/database.h"
#include "j6db/failure.h"

#include <optional>
#include <string>

namespace j6db {

// NAME as given when it ends in the extension (in any case), else NAME with
// the extension added: "stock" and "stock.dbf" both name a data file.
std::string withExtension(const std::string& name, const char* extension);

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
    bool hasIndex() const { return !indexName_.empty(); }
    // The names as the messages show them: as given, with the extension.
    const std::string& dataName() const { return dataName_; }
    const std::string& indexName() const { return indexName_; }

  private:
    dbase::DatabaseControl* db_ = nullptr;
    std::string dataName_;
    std::string indexName_;
};

} // namespace j6db
