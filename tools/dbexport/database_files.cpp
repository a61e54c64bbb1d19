// Opening the two files. Each is first opened on its own to tell a missing
// or unreadable file and a damaged header apart; the library's open then
// takes both through an opener that opens them for reading only.
#include "tools/dbexport/database_files.h"

#include "common/le_bytes.h"
#include "dbaux/dbase/db_file.h"
#include "dbaux/dbase/dbf_layout.h"
#include "dbaux/dbase/ndx_layout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace dbexport {

namespace {

using dbase::DbFile;
namespace dbf = dbase::dbf;
namespace ndx = dbase::ndx;

// The control block's name slots hold at most 99 characters, fewer than a
// path may have: they hold these labels, and the opener below finds the
// path for each.
constexpr char kDataLabel[] = "data file";
constexpr char kIndexLabel[] = "index file";
std::string g_data_path;
std::string g_index_path;

DbFile* open_labelled(const char* label) {
    if (std::strcmp(label, kDataLabel) == 0) {
        return dbase::open_read_only_file(g_data_path.c_str());
    }
    if (std::strcmp(label, kIndexLabel) == 0) {
        return dbase::open_read_only_file(g_index_path.c_str());
    }
    errno = ENOENT;
    return nullptr;
}

bool ends_with_ignoring_case(const std::string& name, const char* end) {
    const std::size_t length = std::strlen(end);
    if (name.size() < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char a = name[name.size() - length + i];
        const char b = end[i];
        const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (upper(a) != upper(b)) {
            return false;
        }
    }
    return true;
}

// The first bytes of a file, or why it cannot be opened.
struct FirstBytes {
    std::vector<std::uint8_t> bytes;
    int open_error = 0; // errno of a failed open, 0 when it opened
};

FirstBytes read_first_bytes(const std::string& path, std::size_t count) {
    FirstBytes first;
    DbFile* file = dbase::open_read_only_file(path.c_str());
    if (file == nullptr) {
        first.open_error = errno != 0 ? errno : ENOENT;
        return first;
    }
    first.bytes.resize(count);
    first.bytes.resize(file->read(first.bytes.data(), count));
    dbase::db_file_close(file);
    return first;
}

Failure cannot_open(const std::string& name, int error) {
    return Failure{kExitDamaged, name + ": cannot open it: " + std::strerror(error)};
}

// Why a data file's header is refused, or nullopt when it is not.
std::optional<Failure> check_data_header(const std::string& name, const FirstBytes& first) {
    const std::span<const std::uint8_t> header(first.bytes);
    if (header.empty()) {
        return Failure{kExitDamaged, name + ": the file is empty, not a dBASE II data file"};
    }
    const unsigned version = le::get8(header, dbf::kVersionAt);
    if (version != dbf::kVersion) {
        char detail[80];
        std::snprintf(detail, sizeof detail, " (its first byte is 0x%02X; dBASE II writes 0x02)",
                      version);
        return Failure{kExitDamaged, name + ": not a dBASE II data file" + detail};
    }
    if (header.size() < dbf::kRecLenAt + dbf::kRecLenSize) {
        return Failure{kExitDamaged, name + ": the header is cut short: the file holds " +
                                         std::to_string(header.size()) + " bytes"};
    }
    return std::nullopt;
}

// Why an index's header is refused (what the library refuses, told apart).
Failure index_header_failure(const std::string& name, const FirstBytes& first) {
    const std::span<const std::uint8_t> header(first.bytes);
    if (header.size() <= ndx::kExprAt) {
        return Failure{kExitDamaged, name + ": the index header is cut short: the file holds " +
                                         std::to_string(header.size()) + " bytes"};
    }
    const unsigned key_size = le::get8(header, ndx::kKeySizeAt);
    const unsigned keys = le::get8(header, ndx::kKeysPerNodeAt);
    if (key_size < 2) {
        return Failure{kExitDamaged, name + ": not a usable index: its key size is " +
                                         std::to_string(key_size) + " (at least 2)"};
    }
    if (!ndx::node_fits_block(key_size, keys)) {
        return Failure{kExitDamaged, name + ": not a usable index: " + std::to_string(keys) +
                                         " keys of " + std::to_string(key_size) +
                                         " bytes do not fit a node of 512 bytes"};
    }
    return Failure{kExitDamaged, name + ": the index header cannot be read"};
}

} // namespace

std::string with_extension(const std::string& name, const char* extension) {
    return ends_with_ignoring_case(name, extension) ? name : name + extension;
}

Database::~Database() {
    // db_free closes the files as they are; db_close would write end marks
    // and the index header.
    dbase::db_free(db_);
}

std::optional<Failure> Database::open(const std::string& data,
                                      const std::optional<std::string>& index) {
    data_name_ = with_extension(data, ".DBF");
    g_data_path = data_name_;
    const FirstBytes data_first = read_first_bytes(g_data_path, dbf::kHeaderSize);
    if (data_first.open_error != 0) {
        return cannot_open(data_name_, data_first.open_error);
    }
    if (std::optional<Failure> refused = check_data_header(data_name_, data_first)) {
        return refused;
    }
    FirstBytes index_first;
    if (index) {
        index_name_ = with_extension(*index, ".NDX");
        g_index_path = index_name_;
        index_first = read_first_bytes(g_index_path, ndx::kUnusedAt);
        if (index_first.open_error != 0) {
            return cannot_open(index_name_, index_first.open_error);
        }
    }

    if (!dbase::db_create(&db_)) {
        return Failure{kExitDamaged, "out of memory"};
    }
    std::snprintf(db_->m_data_name, sizeof db_->m_data_name, "%s", kDataLabel);
    std::snprintf(db_->m_index_name, sizeof db_->m_index_name, "%s", kIndexLabel);
    db_->m_use_index = index ? 1 : 0;
    dbase::set_file_opener(open_labelled);
    const int opened = dbase::db_open(db_);
    dbase::set_file_opener(nullptr);
    if (opened) {
        return std::nullopt;
    }
    switch (db_->m_error) {
    case dbase::kErrIndexFile:
        return index_header_failure(index_name_, index_first);
    case dbase::kErrFileNotOpened:
        return cannot_open(data_name_, errno != 0 ? errno : ENOENT);
    default:
        // The checks above let through nothing else the open refuses.
        return Failure{kExitDamaged, data_name_ + ": cannot be opened (code " +
                                         std::to_string(unsigned{db_->m_error}) + ")"};
    }
}

} // namespace dbexport
