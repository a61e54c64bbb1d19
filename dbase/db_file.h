// An open file of the database: the few stream operations the library uses,
// behind an interface so that tests can make any one of them fail where a
// real file cannot (a close that fails, a write that fails).
#pragma once

#include "dbase/database.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <optional>
#include <string>

namespace dbase {

class DbFile {
  public:
    enum Origin { FROM_START, FROM_CURRENT, FROM_END };

    // What readAt answers when the file cannot be read at the offset asked.
    static constexpr std::size_t NO_POSITION = static_cast<std::size_t>(-1);

    virtual ~DbFile() = default;

    // Reads up to count bytes at the current position and moves past them;
    // returns how many arrived (fewer at the end of the file or on an error).
    std::size_t read(void* into, std::size_t count);
    // Reads up to count bytes at a byte offset from the start, leaving the
    // position alone; returns how many arrived, or NO_POSITION when the file
    // cannot be read at that offset.
    std::size_t readAt(std::int64_t offset, void* into, std::size_t count);
    // The reads made so far and the bytes they brought.
    ReadCounts readCounts() const { return counts_; }

    // Writes count bytes at the current position; returns how many were written.
    virtual std::size_t write(const void* from, std::size_t count) = 0;
    // Moves the position; false when the move is refused.
    virtual bool seek(std::int64_t offset, Origin origin) = 0;
    // The position as a byte offset from the start, -1 when it cannot be told.
    virtual std::int64_t tell() = 0;
    // The size of the file in bytes, -1 when it cannot be told.
    virtual std::int64_t size() = 0;
    // Pushes buffered writes to the file; false on an error.
    virtual bool flush() = 0;
    // Closes the file (called once, before the object is destroyed); false
    // when the close reports an error.
    virtual bool close() = 0;

    // File objects come out of the memory budget like everything else of the
    // library: create them with new (std::nothrow).
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

  protected:
    // The read itself, which readAt() counts.
    virtual std::size_t readFrom(std::int64_t offset, void* into, std::size_t count) = 0;

  private:
    ReadCounts counts_{};
};

// The budget charge of the library's own file object, at most (checked where
// it is defined), for working out the default budget.
constexpr std::size_t FILE_OBJECT_CHARGE = 64;

// Opens an existing file for reading and writing, untranslated, without ever
// creating it. When no file has exactly the given name, a file in the same
// directory whose name matches the last part of it without regard to letter
// case (ASCII) is used, as DOS would find it: STOCK.DBF finds stock.dbf.
// Null when no such file can be opened.
DbFile* openExistingFile(const char* name);

// The same lookup, for reading only: nothing can be written through the file
// (so a close that would write end marks must not be asked of it), and a
// file without write permission opens. Null when the file cannot be opened,
// with errno telling why (EISDIR for a directory).
DbFile* openReadOnlyFile(const char* name);

// The name under which a file that name finds exists: name itself when a
// file has exactly that name, else the match that openExistingFile would
// take; nothing when there is none.
std::optional<std::string> existingFileName(const char* name);

// How db_open opens its files; tests install one that wraps the real files.
using FileOpener = DbFile* (*)(const char* name);
void setFileOpener(FileOpener opener); // null restores openExistingFile

// Opens name through the installed opener.
DbFile* dbFileOpen(const char* name);

// Closes and destroys file. True when the close succeeded (or file is null).
bool dbFileClose(DbFile* file);

} // namespace dbase
