#include "tests/dbase/dbase_test_util.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace dbtest {

namespace {

[[noreturn]] void exit_with_message(const char* message) {
    std::fprintf(stderr, "FATAL<%s>\n", message);
    std::fflush(stderr);
    _exit(kFatalExit);
}

Faults g_faults;

class FaultyFile final : public dbase::DbFile {
  public:
    explicit FaultyFile(dbase::DbFile* real) : real_(real) {}
    ~FaultyFile() override { delete real_; }

    std::size_t write(const void* from, std::size_t count) override {
        if (g_faults.writes_allowed >= 0) {
            const std::size_t allowed =
                std::min<std::size_t>(count, static_cast<std::size_t>(g_faults.writes_allowed));
            g_faults.writes_allowed -= static_cast<long>(allowed);
            return real_->write(from, allowed);
        }
        return real_->write(from, count);
    }
    bool seek(std::int64_t offset, Origin origin) override {
        if (g_faults.seeks_beyond >= 0 && origin == kFromStart && offset > g_faults.seeks_beyond) {
            return false;
        }
        return real_->seek(offset, origin);
    }
    std::int64_t tell() override { return real_->tell(); }
    std::int64_t size() override { return real_->size(); }
    bool flush() override { return real_->flush(); }
    bool close() override { return real_->close() && !g_faults.fail_close; }

  protected:
    // A read at an offset that a seek could not reach cannot be positioned either.
    std::size_t read_from(std::int64_t offset, void* into, std::size_t count) override {
        if (g_faults.seeks_beyond >= 0 && offset > g_faults.seeks_beyond) {
            return kNoPosition;
        }
        return real_->read_at(offset, into, count);
    }

  private:
    dbase::DbFile* real_;
};

dbase::DbFile* open_faulty(const char* name) {
    dbase::DbFile* real = dbase::open_existing_file(name);
    const std::string text(name);
    const std::string& suffix = g_faults.suffix;
    if (real == nullptr || text.size() < suffix.size() ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return real;
    }
    dbase::DbFile* faulty = new (std::nothrow) FaultyFile(real);
    if (faulty == nullptr) {
        real->close();
        delete real;
    }
    return faulty;
}

} // namespace

std::string fatal_pattern(const std::string& message) {
    std::string pattern = "FATAL<";
    for (char c : message) {
        if (std::strchr(".[]{}()*+?|^$\\", c) != nullptr) {
            pattern += '\\';
        }
        pattern += c;
    }
    return pattern + ">";
}

void set_faults(const Faults& faults) {
    g_faults = faults;
    dbase::set_file_opener(open_faulty);
}

void clear_faults() {
    g_faults = Faults{};
    dbase::set_file_opener(nullptr);
}

testsupport::DbfSpec small_dbf(int records) {
    testsupport::DbfSpec plan;
    plan.fields = {{"NAME", 'C', 10, 0}};
    for (int i = 1; i <= records; ++i) {
        plan.records.push_back({"REC" + std::to_string(i)});
    }
    return plan;
}

std::vector<testsupport::NdxEntry> numbered_entries(int count) {
    std::vector<testsupport::NdxEntry> entries;
    for (int i = 1; i <= count; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "K%04d", i);
        entries.push_back({key, 0.0, static_cast<std::uint16_t>(i), ""});
    }
    return entries;
}

void DbaseTest::SetUp() {
    dbase::set_memory_budget(dbase::default_memory_budget());
    dbase::set_fatal_hook(exit_with_message);
    clear_faults();
    ASSERT_EQ(dbase::db_create(&db), 1);
}

void DbaseTest::TearDown() {
    dbase::db_free(db);
    clear_faults();
    EXPECT_EQ(dbase::free_memory(), dbase::memory_budget()) << "memory not given back";
}

std::string DbaseTest::write(const std::string& name, const Bytes& bytes) {
    const std::string path = dir.file(name);
    EXPECT_TRUE(testsupport::write_file(path, bytes));
    return path;
}

int DbaseTest::open(const std::string& data_name, const std::string& index_name) {
    std::snprintf(db->m_data_name, sizeof db->m_data_name, "%s", dir.file(data_name).c_str());
    std::snprintf(db->m_index_name, sizeof db->m_index_name, "%s",
                  index_name.empty() ? "" : dir.file(index_name).c_str());
    db->m_use_index = index_name.empty() ? 0 : 1;
    db->m_mem_reserve = dbase::kDefaultMemReserve;
    return dbase::db_open(db);
}

int DbaseTest::open_images(const Bytes& dbf, const Bytes& ndx) {
    write("DATA.DBF", dbf);
    write("DATA.NDX", ndx);
    return open("DATA.DBF", "DATA.NDX");
}

std::vector<std::uint16_t> DbaseTest::step_all(std::size_t limit) {
    std::vector<std::uint16_t> met;
    while (met.size() < limit) {
        const std::uint16_t recno = dbase::ndx_skip(db);
        if (recno == 0) {
            break;
        }
        met.push_back(recno);
    }
    return met;
}

} // namespace dbtest
