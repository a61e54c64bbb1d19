/*
 * Puts a database control block under test against files that fail on demand. setFaults stores the
 * faults and installs an opener; the opener wraps each newly opened file whose name matches in a
 * decorator, which consults the stored faults on later writes, seeks, positioned reads and closes.
 * The fixture sets budget, fatal hook and opener before it creates the control block, and checks
 * the budget after freeing it. The remaining functions build data and index contents in memory for
 * the tests to write out.
 */
#include "tests/dbase/dbase_test_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace dbase_test {

namespace {

// _exit skips exit handlers and static destructors, so the child of a death test ends at once with
// FATAL_EXIT; the flush comes first because _exit does not flush stdio.
[[noreturn]] void exitWithMessage(const char* message) {
    std::fprintf(stderr, "FATAL<%s>\n", message);
    std::fflush(stderr);
    _exit(FATAL_EXIT);
}

// Shared by all wrapped files and read at the time of each call, so a change also reaches wrapped
// files that are already open.
Faults installedFaults;

// Owns the real file and deletes it with itself.
class FaultyFile final : public dbase::DbFile {
  public:
    explicit FaultyFile(dbase::DbFile* real) : real_(real) {}
    ~FaultyFile() override { delete real_; }

    std::size_t write(const void* from, std::size_t count) override {
        // The allowance is a running total over all wrapped files. With 10 left, a write of 8
        // passes whole and leaves 2; the next write of 8 passes only 2 and leaves 0, so the caller
        // sees a short count.
        if (installedFaults.writesAllowed >= 0) {
            const std::size_t allowed = std::min<std::size_t>(
                count, static_cast<std::size_t>(installedFaults.writesAllowed));
            installedFaults.writesAllowed -= static_cast<long>(allowed);
            return real_->write(from, allowed);
        }
        return real_->write(from, count);
    }
    bool seek(std::int64_t offset, Origin origin) override {
        // Only absolute offsets are compared with the limit; seeks from another origin go straight
        // to the real file.
        if (installedFaults.seeksBeyond >= 0 && origin == FROM_START &&
            offset > installedFaults.seeksBeyond) {
            return false;
        }
        return real_->seek(offset, origin);
    }
    std::int64_t tell() override { return real_->tell(); }
    std::int64_t size() override { return real_->size(); }
    bool flush() override { return real_->flush(); }
    // The real close runs first, so the file is closed even when failure is to be reported.
    bool close() override { return real_->close() && !installedFaults.failClose; }

  protected:
    // A read at an offset that a seek could not reach cannot be positioned either.
    std::size_t readFrom(std::int64_t offset, void* into, std::size_t count) override {
        if (installedFaults.seeksBeyond >= 0 && offset > installedFaults.seeksBeyond) {
            return NO_POSITION;
        }
        return real_->readAt(offset, into, count);
    }

  private:
    dbase::DbFile* real_;
};

dbase::DbFile* openFaulty(const char* name) {
    dbase::DbFile* real = dbase::openExistingFile(name);
    const std::string text(name);
    const std::string& suffix = installedFaults.suffix;
    // The length test must precede the subtraction, which would wrap for a name shorter than the
    // suffix. For "DATA.NDX" and ".NDX" the comparison starts at 8 - 4 = 4. An empty suffix
    // matches every name.
    if (real == nullptr || text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return real;
    }
    dbase::DbFile* faulty = new (std::nothrow) FaultyFile(real);
    // Without a wrapper nobody would own the real file, so it is released here and the open fails
    // with null.
    if (faulty == nullptr) {
        real->close();
        delete real;
    }
    return faulty;
}

} // namespace

// Escapes regex characters so that they match literally: "node: 4." becomes "FATAL<node: 4\.>".
// The closing bracket keeps a message from matching a longer one that begins the same.
std::string fatalPattern(const std::string& message) {
    std::string pattern = "FATAL<";
    for (char c : message) {
        if (std::strchr(".[]{}()*+?|^$\\", c) != nullptr) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + ">";
}

// Whether a file is wrapped is decided when it opens, so call this before opening the files meant
// to fail.
void setFaults(const Faults& faults) {
    installedFaults = faults;
    dbase::setFileOpener(openFaulty);
}

void clearFaults() {
    installedFaults = Faults{};
    dbase::setFileOpener(nullptr);
}

test_support::DbfSpec smallDbf(int records) {
    test_support::DbfSpec plan;
    plan.fields = {{"NAME", 'C', 10, 0}};
    for (int i = 1; i <= records; ++i) {
        plan.records.push_back({"REC" + std::to_string(i)});
    }
    return plan;
}

std::vector<test_support::NdxEntry> numberedEntries(int count) {
    std::vector<test_support::NdxEntry> entries;
    for (int i = 1; i <= count; ++i) {
        char key[16];
        // Zero padding keeps text order equal to number order up to 9999.
        std::snprintf(key, sizeof key, "K%04d", i);
        entries.push_back({key, 0.0, static_cast<std::uint16_t>(i), ""});
    }
    return entries;
}

void DbaseTest::SetUp() {
    dbase::setMemoryBudget(dbase::defaultMemoryBudget());
    dbase::setFatalHook(exitWithMessage);
    clearFaults();
    ASSERT_EQ(dbase::db_create(&db), 1);
}

void DbaseTest::TearDown() {
    dbase::db_free(db);
    clearFaults();
    // Must follow db_free, since memory still held by the control block would count as missing.
    EXPECT_EQ(dbase::free_memory(), dbase::memoryBudget()) << "memory not given back";
}

std::string DbaseTest::write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir.file(name);
    // A non-fatal check, because ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(test_support::writeFile(path, bytes));
    return path;
}

int DbaseTest::open(const std::string& dataName, const std::string& indexName) {
    std::snprintf(db->m_data_name, sizeof db->m_data_name, "%s", dir.file(dataName).c_str());
    std::snprintf(db->m_index_name, sizeof db->m_index_name, "%s",
                  indexName.empty() ? "" : dir.file(indexName).c_str());
    db->m_use_index = indexName.empty() ? 0 : 1;
    db->m_mem_reserve = dbase::DEFAULT_MEM_RESERVE;
    return dbase::db_open(db);
}

int DbaseTest::openImages(const Bytes& dbf, const Bytes& ndx) {
    write("DATA.DBF", dbf);
    write("DATA.NDX", ndx);
    return open("DATA.DBF", "DATA.NDX");
}

std::vector<std::uint16_t> DbaseTest::stepAll(std::size_t limit) {
    std::vector<std::uint16_t> met;
    // Record number 0 marks the end. The limit stops the loop if damaged links lead the steps in a
    // circle.
    while (met.size() < limit) {
        const std::uint16_t recno = dbase::ndx_skip(db);
        if (recno == 0) {
            break;
        }
        met.push_back(recno);
    }
    return met;
}

std::vector<std::uint8_t> key10(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // Pads or cuts to ten bytes: "AB" gets eight blanks, and a longer text loses its tail.
    bytes.resize(10, ' ');
    return bytes;
}

test_support::NdxHeader smallHeader(std::uint16_t root, std::uint8_t keysPerNode,
                                    std::uint8_t keySize) {
    test_support::NdxHeader header;
    header.root = root;
    header.keysPerNode = keysPerNode;
    header.keySize = keySize;
    return header;
}

test_support::NdxNode leafOf(const std::vector<std::pair<std::string, std::uint16_t>>& entries) {
    test_support::NdxNode node;
    for (const auto& [text, recno] : entries) {
        // Leaf entries have no child, hence the 0.
        node.entries.push_back({0, recno, key10(text)});
    }
    return node;
}

test_support::NdxNode
innerOf(const std::vector<std::tuple<std::uint16_t, std::string, std::uint16_t>>& entries,
        std::uint16_t trailing) {
    test_support::NdxNode node;
    for (const auto& [child, text, recno] : entries) {
        node.entries.push_back({child, recno, key10(text)});
    }
    // An inner node has one child more than it has entries; the last goes here.
    node.trailing = trailing;
    return node;
}

} // namespace dbase_test
