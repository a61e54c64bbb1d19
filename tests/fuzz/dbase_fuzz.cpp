// Any data and index file content: open, step, find, read and close end
// with a result or with the fatal report, never with a fault, and the files
// change only where a close writes: the data file's end marks, from the end
// of the records its header counts to the next 1024-byte boundary and only
// when those records end inside the file, and the index header block from
// offset 2.
//
// Input: a word giving the data file's length, the data file, then the
// index file; the last 8 bytes (when there are enough) are a search text.
#include "database_input.h"
#include "dbase/database.h"
#include "dbase/db_file.h"
#include "tests/support/database_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct FatalReport {};

void throwReport(const char*) {
    throw FatalReport{};
}

// A real file that knows it is open, so that the files a fatal report
// leaves open can be closed before the next input (the process would have
// ended; this one goes on and must not run out of descriptors).
class TrackedFile final : public dbase::DbFile {
  public:
    explicit TrackedFile(dbase::DbFile* file) : file_(file) { openFiles().insert(this); }
    ~TrackedFile() override {
        openFiles().erase(this);
        delete file_;
    }
    std::size_t write(const void* from, std::size_t count) override {
        return file_->write(from, count);
    }
    bool seek(std::int64_t offset, Origin origin) override { return file_->seek(offset, origin); }
    std::int64_t tell() override { return file_->tell(); }
    std::int64_t size() override { return file_->size(); }
    bool flush() override { return file_->flush(); }
    bool close() override { return file_->close(); }

    static std::set<TrackedFile*>& openFiles() {
        static std::set<TrackedFile*> files;
        return files;
    }

  protected:
    std::size_t readFrom(std::int64_t offset, void* into, std::size_t count) override {
        return file_->readAt(offset, into, count);
    }

  private:
    dbase::DbFile* file_;
};

dbase::DbFile* openTracked(const char* name) {
    dbase::DbFile* file = dbase::openExistingFile(name);
    return file ? new (std::nothrow) TrackedFile(file) : nullptr;
}

void closeLeftOpen() {
    while (!TrackedFile::openFiles().empty()) {
        dbase::dbFileClose(*TrackedFile::openFiles().begin());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = fuzz_test::writeDatabaseFiles(data, size);
    const std::vector<std::uint8_t> dataBytes = test_support::readFile("F.DBF");
    const std::vector<std::uint8_t> indexBytes = test_support::readFile("F.NDX");

    dbase::setFatalHook(throwReport);
    dbase::setFileOpener(openTracked);
    const std::size_t budget = dbase::memoryBudget();
    const std::size_t freeBefore = dbase::free_memory();
    dbase::DatabaseControl* db = nullptr;
    try {
        if (dbase::db_create(&db) == 0) {
            std::abort(); // the default budget always has room for the block
        }
        std::strcpy(db->m_data_name, "F.DBF");
        std::strcpy(db->m_index_name, "F.NDX");
        db->m_use_index = 1;
        db->m_mem_reserve = dbase::DEFAULT_MEM_RESERVE;
        if (dbase::db_open(db) != 0) {
            for (int step = 0; step < 200; ++step) {
                const std::uint16_t recno = dbase::ndx_skip(db);
                if (recno == 0) {
                    break;
                }
                dbase::db_read(db, recno);
            }
            const std::string prefix = text.substr(0, text.find('\0'));
            if (dbase::ndxRoot(db) != 0) {
                dbase::db_read(db, dbase::ndx_find(db, dbase::ndxRoot(db), prefix.c_str()));
            }
            dbase::ndx_skip(db);
            const std::size_t recordsEnd =
                521 + std::size_t{db->m_rec_count} * std::size_t{db->m_rec_len};
            dbase::db_close(db);
            if (!test_support::dataFileKeptByClose(dataBytes, test_support::readFile("F.DBF"),
                                                   recordsEnd) ||
                !test_support::indexFileKeptByClose(indexBytes, test_support::readFile("F.NDX"))) {
                std::abort(); // a write beyond what a close writes
            }
        }
        dbase::db_free(db);
    } catch (const FatalReport&) {
        // The program would end here. Release the block as the end request
        // would (its files are closed unwritten), close what is still open
        // and give the budget back what it lost, so later inputs start alike
        // and a long run does not fill memory with the blocks of reports.
        dbase::db_free(db);
        closeLeftOpen();
        dbase::setMemoryBudget(budget + (freeBefore - dbase::free_memory()));
    }
    return 0;
}
