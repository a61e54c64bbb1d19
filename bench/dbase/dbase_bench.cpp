// Stepping a 65,535-record database end to end, and finding keys in it.
#include "dbaux/dbase/database.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 65535;

std::string code_of(int i) {
    char code[8];
    std::snprintf(code, sizeof code, "C%05d", i);
    return code;
}

// The database, written once: record n holds the key C(n - 1) and n.
class Database {
  public:
    Database() {
        testsupport::DbfSpec dbf;
        dbf.fields = {{"CODE", 'C', 6}, {"SERIAL", 'N', 6}};
        std::vector<testsupport::NdxEntry> entries;
        for (int i = 0; i < kRecords; ++i) {
            dbf.records.push_back({code_of(i), std::to_string(i + 1)});
            entries.push_back({code_of(i), 0, static_cast<std::uint16_t>(i + 1), ""});
        }
        testsupport::NdxSpec ndx;
        ndx.key_size = 8;
        ndx.leaf_fill = 40; // nodes part-filled, as dBASE II leaves them
        if (!testsupport::write_file(dir_.file("BIG.DBF"), testsupport::dbf_image(dbf)) ||
            !testsupport::write_file(dir_.file("BIG.NDX"),
                                     testsupport::ndx_build(ndx, entries).bytes)) {
            std::abort();
        }
    }

    dbase::DatabaseControl* open() const {
        dbase::DatabaseControl* db = nullptr;
        if (!dbase::db_create(&db)) {
            std::abort();
        }
        std::snprintf(db->m_data_name, sizeof db->m_data_name, "%s", dir_.file("BIG.DBF").c_str());
        std::snprintf(db->m_index_name, sizeof db->m_index_name, "%s",
                      dir_.file("BIG.NDX").c_str());
        db->m_use_index = 1;
        if (!dbase::db_open(db)) {
            std::abort();
        }
        return db;
    }

  private:
    testsupport::TempDir dir_;
};

const Database& database() {
    static const Database instance;
    return instance;
}

void close(dbase::DatabaseControl* db) {
    dbase::db_close(db);
    dbase::db_free(db);
}

// Open, every step to the end, close.
void BM_StepWholeDatabase(benchmark::State& state) {
    const Database& data = database();
    for (auto _ : state) {
        dbase::DatabaseControl* db = data.open();
        int steps = 0;
        while (dbase::ndx_skip(db) != 0) {
            ++steps;
        }
        if (steps != kRecords) {
            state.SkipWithError("not every record was stepped");
        }
        close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StepWholeDatabase)->Unit(benchmark::kMillisecond);

// Open, every step with the record read, close.
void BM_StepAndReadWholeDatabase(benchmark::State& state) {
    const Database& data = database();
    for (auto _ : state) {
        dbase::DatabaseControl* db = data.open();
        for (std::uint16_t recno; (recno = dbase::ndx_skip(db)) != 0;) {
            if (!dbase::db_read(db, recno)) {
                state.SkipWithError("a record could not be read");
                break;
            }
        }
        close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StepAndReadWholeDatabase)->Unit(benchmark::kMillisecond);

// Finds of keys spread over the whole index, on an open database.
void BM_Find(benchmark::State& state) {
    dbase::DatabaseControl* db = database().open();
    std::vector<std::string> keys;
    for (int i = 0; i < 1024; ++i) {
        keys.push_back(code_of(i * 64 % kRecords));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const std::uint16_t found = dbase::ndx_find(db, dbase::ndx_root(db), keys[next].c_str());
        benchmark::DoNotOptimize(found);
        next = (next + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
    close(db);
}
BENCHMARK(BM_Find);

} // namespace
