// How long one request takes from the host's write to the hand-back, through
// the real dbaux: an unknown name (dispatch only), and a find with a read of
// three fields (the index, the data file and a report-free answer).
#include "host/dbaux_session.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <benchmark/benchmark.h>

namespace {

using namespace j6host;

struct Fixture {
    Fixture() {
        testsupport::DbfSpec plan;
        plan.fields = {{"NAME", 'C', 20, 0, 0}, {"PRICE", 'N', 8, 2, 0}, {"OK", 'L', 1, 0, 0}};
        std::vector<testsupport::NdxEntry> entries;
        for (int i = 0; i < 2000; ++i) {
            const std::string name = "WINE" + std::to_string(100000 + i);
            plan.records.push_back({name, std::to_string(i) + ".25", i % 2 ? "T" : "F"});
            entries.push_back({name, 0.0, static_cast<std::uint16_t>(i + 1), {}});
        }
        testsupport::NdxSpec ndx;
        ndx.key_size = 22;
        testsupport::ndx_sort(entries, ndx.key_size, false);
        testsupport::write_file(dir.file("W.DBF"), testsupport::dbf_image(plan));
        testsupport::write_file(dir.file("WX.NDX"), testsupport::ndx_build(ndx, entries).bytes);
        SessionOptions options;
        options.dbauxPath = DBAUX_PATH;
        options.workingDirectory = dir.path();
        session.emplace(options);
        session->send(Request::coded(0xFA));
        session->send(Request::named("open", {Arg::string("W"), Arg::string("WX")}));
    }
    ~Fixture() { session->send(Request::coded(0xFB)); }

    testsupport::TempDir dir;
    std::optional<Session> session;
};

void UnknownName(benchmark::State& state) {
    Fixture f;
    const Request request = Request::named("nosuch");
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.session->send(request).status);
    }
}
BENCHMARK(UnknownName);

void FindThenRead(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) {
        const std::string key = std::to_string(100000 + (i++ * 7919) % 2000);
        f.session->send(
            Request::named("findwine", {Arg::string("WI"), Arg::string("NE"), Arg::string(key)}));
        benchmark::DoNotOptimize(
            f.session
                ->send(Request::named(
                    "read", {Arg::string("NAME"), Arg::string("PRICE"), Arg::string("OK")}))
                .results.size());
    }
}
BENCHMARK(FindThenRead);

} // namespace

BENCHMARK_MAIN();
