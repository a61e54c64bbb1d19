// The database control block and the operations the commands use on it:
// one dBASE II data file (.DBF) opened together with its index (.NDX).
//
// This header is the whole surface that the link layer and its commands
// see. Operations return 1/0, a record number (0 = none) or nothing; the
// reason of a failure is the code left in m_error. The few index failures
// after which nothing can go on end the program through fatal_error().
#pragma once

#include <cstddef>
#include <cstdint>

namespace dbase {

constexpr int MAX_FIELDS = 32;
constexpr int NAME_SLOT = 100;  // m_data_name, m_index_name: text and its terminator
constexpr int VALUE_SLOT = 255; // FieldEntry::m_value
constexpr int CACHE_SLOTS = 50; // m_nodes
constexpr std::uint16_t DEFAULT_MEM_RESERVE = 3000;

// Error codes left in m_error.
enum ErrorCode : std::uint8_t {
    ERR_NONE = 0,
    ERR_FILE_NOT_OPENED = 1,
    ERR_NOT_DBASE = 2,
    ERR_READING_FIELD = 3,
    ERR_INDEX_FILE = 5,
    ERR_RECORD_READ = 24,
    ERR_NODE_WRITE = 25,
    ERR_NODE_POSITION = 26,
    ERR_NODE_READ = 27,
    ERR_ALLOC = 29,
};

struct IndexHeader; // index header and current position (index_header.h)
struct NodeBuffer;  // one cached node (node_cache.h)
class DbFile;       // an open file (db_file.h)

// One field of the last record read.
struct FieldEntry {
    // 'C': the stored bytes, trailing blanks kept, then a zero byte.
    // 'N': the value as a double (read it with fieldNumber()).
    // 'L': the stored character in byte 0.
    unsigned char m_value[VALUE_SLOT];
    char m_type;             // 'C', 'N' or 'L'
    std::uint8_t m_length;   // width in the record
    std::uint8_t m_decimals; // decimal places, kept only
    char m_name[11];         // upper case, zero-terminated
};

struct DatabaseControl {
    NodeBuffer* m_nodes[CACHE_SLOTS]; // node cache slots
    IndexHeader* m_index_hdr;         // created together with the block
    FieldEntry m_fields[MAX_FIELDS];
    DbFile* m_index_file;
    DbFile* m_data_file;
    std::uint16_t m_rec_count;
    std::uint16_t m_rec_len;
    std::uint16_t m_mem_reserve; // bytes that index allocations leave free
    std::int16_t m_node_bufs;    // wanted node buffers; 0 means the default 10
    std::uint8_t m_field_count;
    std::uint8_t m_error;
    std::uint8_t m_use_index;
    char m_data_name[NAME_SLOT];
    char m_index_name[NAME_SLOT];
    std::int64_t dataSizeAtOpen; // the data file's size when it was opened; -1 unknown
};

// Makes a zero-filled control block with its index header. 1 created, 0
// failed (*out is then null, or holds a block with m_error 29).
int db_create(DatabaseControl** out);

// Opens m_data_name and, when m_use_index is 1, m_index_name. 1 open, 0
// failed with the reason in m_error; a failed open leaves no file open.
int db_open(DatabaseControl* db);

// Writes the end marks and the index header back and closes both files.
// 1 when every close succeeded.
int db_close(DatabaseControl* db);

// Releases the block, its index structures and its index header.
void db_free(DatabaseControl* db);

// Reads record n into the field table. 1 read, 0 refused or failed.
int db_read(DatabaseControl* db, std::uint16_t recno);

// The record number of the next entry in key order (the first after an
// open), 0 at the end of the index.
std::uint16_t ndx_skip(DatabaseControl* db);

// The record number of the first entry met below node n whose key begins
// with text, 0 when none; a match becomes the current entry.
std::uint16_t ndx_find(DatabaseControl* db, std::uint16_t node, const char* text);

// The root node number of the open index, 0 for an empty or absent index.
std::uint16_t ndxRoot(const DatabaseControl* db);

// The reads made of a file since it was opened, and the bytes they brought:
// for measuring the library, never for deciding anything.
struct ReadCounts {
    std::uint64_t reads;
    std::uint64_t bytes;
};

// Of the open index file (its header included), and of the open data file;
// zero for a file that is not open.
ReadCounts ndxReadCounts(const DatabaseControl* db);
ReadCounts dbReadCounts(const DatabaseControl* db);

// Upper-cases the ASCII letters of a zero-terminated text in place.
char* make_upper(char* text);

// The number held by a numeric field after a read.
double fieldNumber(const FieldEntry& field);

// The fatal report. The hook receives the formatted message (without any
// prefix of the link layer) and must not return; the default hook writes the
// message to standard error and ends the process with status 255.
using FatalHook = void (*)(const char* message);
void setFatalHook(FatalHook hook);
[[noreturn, gnu::format(printf, 1, 2)]] void fatal_error(const char* format, ...);

// The memory budget from which every allocation of this library is drawn.
std::size_t free_memory();
void setMemoryBudget(std::size_t bytes); // total budget; tests make it small
std::size_t memoryBudget();              // the total set
std::size_t defaultMemoryBudget();

} // namespace dbase
