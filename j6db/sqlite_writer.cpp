/*
 * Builds an export as one table in an in-memory SQLite database, then writes the image of that
 * database to a file. The constructor opens the database and settles the column types and the
 * column to index. After that the order is fixed: begin() opens a transaction, creates the table
 * and prepares the insert, record() runs that insert once for each record, end() adds the index
 * and commits, and save() comes last. The first failure is kept in error_ and the later steps are
 * then skipped, so a caller can run the sequence through and ask for the error afterwards.
 */
#include "j6db/sqlite_writer.h"

#include "common/file_replace.h"
#include "dbase/index_header.h"

#include <sqlite3.h>

#include <charconv>
#include <cstdlib>
#include <vector>

namespace j6db {

namespace {

// Doubles each quote inside the name, as SQL asks of quoted identifiers: a"b becomes "a""b". Names
// of fields and files can then hold spaces or be SQL keywords.
std::string quotedName(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

// The data file's name without its folder and extension: the table's.
std::string tableName(const std::string& dataName) {
    const std::size_t slash = dataName.rfind('/');
    std::string base = slash == std::string::npos ? dataName : dataName.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // Only the last extension goes: A.B.DBF gives A.B. A name whose only dot comes first is kept
    // whole, as cutting it would leave nothing.
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

std::string trimmedUpper(const char* text) {
    std::string out(text);
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    while (!out.empty() && out.front() == ' ') {
        out.erase(out.begin());
    }
    for (char& c : out) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

class Sqlite final : public SqliteWriter {
  public:
    Sqlite(const Database& database, const ExportPlan& plan)
        : table_(tableName(database.dataName())) {
        // A failed open is recorded, not thrown. SQLite may hand back a handle even then, which
        // the destructor closes.
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
            fail();
        }
        const dbase::DatabaseControl* control = database.control();
        for (const std::size_t field : plan.fields) {
            const dbase::FieldEntry& entry = control->m_fields[field];
            types_.push_back(entry.m_type == 'N'   ? (entry.m_decimals == 0 ? 'I' : 'R')
                             : entry.m_type == 'L' ? 'L'
                                                   : 'T');
        }
        // An SQL index is planned only when the whole key expression is the name of one exported
        // field. A key such as A+B matches no field, and a key field left out of the plan has no
        // column to index.
        if (database.hasIndex()) {
            const std::string key = trimmedUpper(control->m_index_hdr->m_key_expr);
            for (const std::size_t field : plan.fields) {
                if (key == control->m_fields[field].m_name) {
                    indexed_ = plan.names[field];
                }
            }
        }
    }
    ~Sqlite() override {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has one. Both calls accept null.
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }

    void begin(std::span<const std::string> columns) override {
        std::string create = "CREATE TABLE " + quotedName(table_) + " (\"_recno\" INTEGER";
        std::string insert = "INSERT INTO " + quotedName(table_) + " VALUES (?";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // The columns past the chosen fields have no entry in types_; they hold the deletion
            // mark and are treated as logical, stored as an INTEGER of 0 or 1.
            const char type = i < types_.size() ? types_[i] : 'L';
            create += ", " + quotedName(columns[i]) +
                      (type == 'T'   ? " TEXT"
                       : type == 'R' ? " REAL"
                                     : " INTEGER");
            insert += ", ?";
        }
        // One transaction spans all the inserts, until end() commits it, so that each record is
        // not a transaction of its own.
        run("BEGIN");
        run(create + ")");
        // Can only be prepared once the table exists, since SQLite looks the table up while
        // compiling the statement.
        if (db_ != nullptr && !error_ &&
            sqlite3_prepare_v2(db_, (insert + ")").c_str(), -1, &insert_, nullptr) != SQLITE_OK) {
            fail();
        }
    }

    void record(std::uint16_t recno, std::span<const Cell> cells) override {
        if (error_ || insert_ == nullptr) {
            return;
        }
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(insert_);
        sqlite3_bind_int(insert_, 1, recno);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Parameters count from 1 and the first is the record number, so cell 0 goes to
            // parameter 2.
            bind(static_cast<int>(i) + 2, i < types_.size() ? types_[i] : 'L', cells[i]);
        }
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            fail();
        }
    }

    void end() override {
        // Built after the rows are in, which spares SQLite from updating the index at each insert.
        // Column PNO of table PARTS gets the index PARTS_PNO.
        if (!indexed_.empty()) {
            run("CREATE INDEX " + quotedName(table_ + "_" + indexed_) + " ON " +
                quotedName(table_) + " (" + quotedName(indexed_) + ")");
        }
        run("COMMIT");
    }

    std::optional<std::string> error() const override { return error_; }

    std::optional<std::string> save(const std::string& path) override {
        if (error_) {
            return error_;
        }
        sqlite3_int64 size = 0;
        // SQLite allocates this image and the caller owns it, so it is freed with sqlite3_free
        // below before the result of the save is looked at.
        unsigned char* bytes = sqlite3_serialize(db_, "main", &size, 0);
        if (bytes == nullptr) {
            return std::string("the database could not be laid out (out of memory)");
        }
        const j6::SaveResult saved = j6::replaceFileContents(
            path, std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)),
            j6::systemFileCalls());
        sqlite3_free(bytes);
        if (!saved.ok()) {
            return saved.error();
        }
        return std::nullopt;
    }

  private:
    // The cell's own type decides what is bound; the column's type matters only for numbers.
    void bind(int at, char type, const Cell& cell) {
        switch (cell.type) {
        case Cell::NULL_VALUE:
            sqlite3_bind_null(insert_, at);
            return;
        case Cell::TRUE_VALUE:
        case Cell::FALSE_VALUE:
            sqlite3_bind_int(insert_, at, cell.type == Cell::TRUE_VALUE ? 1 : 0);
            return;
        case Cell::TEXT_VALUE:
            // SQLITE_TRANSIENT makes SQLite copy the text, which is only a view into a buffer that
            // the next record may overwrite.
            sqlite3_bind_text(insert_, at, cell.text.data(), static_cast<int>(cell.text.size()),
                              SQLITE_TRANSIENT);
            return;
        case Cell::NUMBER_VALUE:
            break;
        }
        if (type == 'I') {
            sqlite3_int64 value = 0;
            const char* end = cell.text.data() + cell.text.size();
            const auto [stop, error] = std::from_chars(cell.text.data(), end, value);
            // The whole text must be read as an integer. 9223372036854775807 still fits; one more
            // is out of range and is bound as a double below.
            if (error == std::errc() && stop == end) {
                sqlite3_bind_int64(insert_, at, value);
                return;
            }
        }
        // A number with decimals, or a whole one too large for 64 bits.
        const std::string text(cell.text);
        // strtod needs a terminating zero, which a view does not promise, hence the copy.
        sqlite3_bind_double(insert_, at, std::strtod(text.c_str(), nullptr));
    }

    void run(const std::string& statement) {
        if (db_ == nullptr || error_) {
            return;
        }
        if (sqlite3_exec(db_, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail();
        }
    }

    void fail() {
        // Keeps the first message, as later ones may only be its consequences.
        if (!error_) {
            error_ = db_ != nullptr ? sqlite3_errmsg(db_) : "SQLite cannot start (out of memory)";
        }
    }

    std::string table_;
    std::vector<char> types_; // of each field column: T text, I integer, R real, L logical
    std::string indexed_;     // the column of the SQL index, if any
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    std::optional<std::string> error_;
};

} // namespace

// The database and the plan are read only during construction; the writer keeps no reference to
// either.
std::unique_ptr<SqliteWriter> makeSqliteWriter(const Database& database, const ExportPlan& plan) {
    return std::make_unique<Sqlite>(database, plan);
}

} // namespace j6db
