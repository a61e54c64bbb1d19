// Opening the two files. Each is first opened on its own to tell a missing
// or unreadable file and a damaged header apart; the library's open then
// takes both through an opener that opens them for reading only.
#include "j6db/database_pair.h"

#include "common/le_bytes.h"
#include "dbase/db_file.h"
#include "dbase/dbf_layout.h"
#include "dbase/ndx_layout.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace j6db {

namespace {

using dbase::DbFile;
namespace dbf = dbase::dbf;
namespace ndx = dbase::ndx;

// The control block's name slots hold at most 99 characters, fewer than a
// path may have: they hold these labels, and the opener below finds the
// path for each.
constexpr char DATA_LABEL[] = "data file";
constexpr char INDEX_LABEL[] = "index file";
std::string dataPath;
std::string indexPath;

DbFile* openLabelled(const char* label) {
    if (std::strcmp(label, DATA_LABEL) == 0) {
        return dbase::openReadOnlyFile(dataPath.c_str());
    }
    if (std::strcmp(label, INDEX_LABEL) == 0) {
        return dbase::openReadOnlyFile(indexPath.c_str());
    }
    errno = ENOENT;
    return nullptr;
}

bool endsWithIgnoringCase(const std::string& name, const char* end) {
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
    int openError = 0; // errno of a failed open, 0 when it opened
};

FirstBytes readFirstBytes(const std::string& path, std::size_t count) {
    FirstBytes first;
    DbFile* file = dbase::openReadOnlyFile(path.c_str());
    if (file == nullptr) {
        first.openError = errno != 0 ? errno : ENOENT;
        return first;
    }
    first.bytes.resize(count);
    first.bytes.resize(file->read(first.bytes.data(), count));
    dbase::dbFileClose(file);
    return first;
}

Failure cannotOpen(const std::string& name, int error) {
    return Failure{EXIT_DAMAGED, name + ": cannot open it: " + std::strerror(error)};
}

// Why a data file's header is refused, or nullopt when it is not.
std::optional<Failure> checkDataHeader(const std::string& name, const FirstBytes& first) {
    const std::span<const std::uint8_t> header(first.bytes);
    if (header.empty()) {
        return Failure{EXIT_DAMAGED, name + ": the file is empty, not a dBASE II data file"};
    }
    const unsigned version = le::get8(header, dbf::header_layout::VERSION);
    if (version != dbf::FILE_VERSION) {
        char detail[80];
        std::snprintf(detail, sizeof detail, " (its first byte is 0x%02X; dBASE II writes 0x02)",
                      version);
        return Failure{EXIT_DAMAGED, name + ": not a dBASE II data file" + detail};
    }
    if (header.size() < dbf::header_layout::RECORD_LENGTH.end()) {
        return Failure{EXIT_DAMAGED, name + ": the header is cut short: the file holds " +
                                         std::to_string(header.size()) + " bytes"};
    }
    return std::nullopt;
}

// Why an index's header is refused (what the library refuses, told apart).
Failure indexHeaderFailure(const std::string& name, const FirstBytes& first) {
    const std::span<const std::uint8_t> header(first.bytes);
    if (header.size() <= ndx::header_layout::EXPRESSION.offset) {
        return Failure{EXIT_DAMAGED, name + ": the index header is cut short: the file holds " +
                                         std::to_string(header.size()) + " bytes"};
    }
    const unsigned keySize = le::get8(header, ndx::header_layout::KEY_SIZE);
    const unsigned keys = le::get8(header, ndx::header_layout::KEYS_PER_NODE);
    if (keySize < 2) {
        return Failure{EXIT_DAMAGED, name + ": not a usable index: its key size is " +
                                         std::to_string(keySize) + " (at least 2)"};
    }
    if (!ndx::nodeFitsBlock(keySize, keys)) {
        return Failure{EXIT_DAMAGED, name + ": not a usable index: " + std::to_string(keys) +
                                         " keys of " + std::to_string(keySize) +
                                         " bytes do not fit a node of 512 bytes"};
    }
    return Failure{EXIT_DAMAGED, name + ": the index header cannot be read"};
}

} // namespace

std::string withExtension(const std::string& name, const char* extension) {
    return endsWithIgnoringCase(name, extension) ? name : name + extension;
}

Database::~Database() {
    // db_free closes the files as they are; db_close would write end marks
    // and the index header.
    dbase::db_free(db_);
}

std::optional<Failure> Database::open(const std::string& data,
                                      const std::optional<std::string>& index) {
    dataName_ = withExtension(data, ".DBF");
    dataPath = dataName_;
    const FirstBytes dataFirst = readFirstBytes(dataPath, dbf::header_layout::SIZE);
    if (dataFirst.openError != 0) {
        return cannotOpen(dataName_, dataFirst.openError);
    }
    if (std::optional<Failure> refused = checkDataHeader(dataName_, dataFirst)) {
        return refused;
    }
    FirstBytes indexFirst;
    if (index) {
        indexName_ = withExtension(*index, ".NDX");
        indexPath = indexName_;
        indexFirst = readFirstBytes(indexPath, ndx::header_layout::UNUSED.offset);
        if (indexFirst.openError != 0) {
            return cannotOpen(indexName_, indexFirst.openError);
        }
    }

    if (!dbase::db_create(&db_)) {
        return Failure{EXIT_DAMAGED, "out of memory"};
    }
    std::snprintf(db_->m_data_name, sizeof db_->m_data_name, "%s", DATA_LABEL);
    std::snprintf(db_->m_index_name, sizeof db_->m_index_name, "%s", INDEX_LABEL);
    db_->m_use_index = index ? 1 : 0;
    dbase::setFileOpener(openLabelled);
    const int opened = dbase::db_open(db_);
    dbase::setFileOpener(nullptr);
    if (opened) {
        return std::nullopt;
    }
    switch (db_->m_error) {
    case dbase::ERR_INDEX_FILE:
        return indexHeaderFailure(indexName_, indexFirst);
    case dbase::ERR_FILE_NOT_OPENED:
        return cannotOpen(dataName_, errno != 0 ? errno : ENOENT);
    default:
        // The checks above let through nothing else the open refuses.
        return Failure{EXIT_DAMAGED, dataName_ + ": cannot be opened (code " +
                                         std::to_string(unsigned{db_->m_error}) + ")"};
    }
}

} // namespace j6db
