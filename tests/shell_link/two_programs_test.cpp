// Two programs on one database: while the shell has it open through dbaux
// and steps through it, another program appends records to the data file and
// rewrites the index, in place, as dBASE II updates its files. The close
// keeps everything that program wrote.
#include "tests/shell_link/host_fixture.h"
#include "tests/support/database_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace host_test;

using j6host::Outcome;
using j6host::Request;
using test_support::TempDir;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t DBF_HEADER = 521;

test_support::DbfSpec itemsOf(int count) {
    test_support::DbfSpec plan;
    plan.fields = {{"CODE", 'C', 8, 0, 0}, {"QTY", 'N', 5, 0, 0}};
    for (int r = 1; r <= count; ++r) {
        // Keys out of record order, so that the index order is its own.
        plan.records.push_back({"C" + std::to_string(1000 + (r * 37) % 997), std::to_string(r)});
    }
    return plan;
}

// Writes bytes over the file from offset `at`, without truncating it.
void writeInPlace(const std::string& path, std::size_t at, const Bytes& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)),
              static_cast<ssize_t>(bytes.size()));
    ASSERT_EQ(::close(fd), 0);
}

TEST(TwoPrograms, ACloseKeepsTheRecordsAndTheIndexAnotherProgramWroteMeanwhile) {
    TempDir dir;
    const std::string dbf = dir.file("ITEMS.DBF");
    const std::string ndx = dir.file("ITEMSX.NDX");
    ASSERT_TRUE(test_support::writeIndexedDatabase(itemsOf(100), dbf, ndx));

    j6host::Session session(dbauxIn(dir));
    ASSERT_EQ(session.send(Request::coded(0xFA)).outcome, Outcome::HANDED_BACK);
    ASSERT_EQ(results(session.send(Request::named("open", {s("ITEMS"), s("ITEMSX")}))),
              (std::vector<std::string>{"1:4:ok"}));
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(results(session.send(Request::named("skip"))),
                  (std::vector<std::string>{"1:4:ok"}));
        ASSERT_EQ(session.send(Request::named("read", {s("CODE")})).results.size(), 1u);
    }

    // The other program: records 101-150 after the last one (over the end
    // mark), the end mark after them, the new count in the header, and the
    // index of all 150 records written over the old one, in another shape.
    TempDir other;
    test_support::NdxSpec shape;
    shape.keysPerNode = 4;
    ASSERT_TRUE(test_support::writeIndexedDatabase(itemsOf(150), other.file("N.DBF"),
                                                   other.file("N.NDX"), shape));
    const Bytes grown = test_support::readFile(other.file("N.DBF"));
    const std::size_t oldEnd = *test_support::dbfRecordsEnd(test_support::readFile(dbf));
    writeInPlace(dbf, oldEnd,
                 Bytes(grown.begin() + static_cast<std::ptrdiff_t>(oldEnd), grown.end()));
    writeInPlace(dbf, 0, Bytes(grown.begin(), grown.begin() + DBF_HEADER));
    const Bytes rebuilt = test_support::readFile(other.file("N.NDX"));
    writeInPlace(ndx, 0, rebuilt);
    ASSERT_EQ(test_support::readFile(dbf), grown);
    const Bytes indexLeft = test_support::readFile(ndx);

    ASSERT_EQ(results(session.send(Request::named("close"))), (std::vector<std::string>{"1:4:ok"}));
    EXPECT_EQ(test_support::readFile(dbf), grown) << "an appended record was overwritten";
    EXPECT_EQ(test_support::readFile(ndx), indexLeft) << "the index header was written back";

    // The index is sound: dbaux steps through all 150 records in key order.
    ASSERT_EQ(results(session.send(Request::named("open", {s("ITEMS"), s("ITEMSX")}))),
              (std::vector<std::string>{"1:4:ok"}));
    std::vector<std::string> codes;
    while (results(session.send(Request::named("skip"))) == std::vector<std::string>{"1:4:ok"}) {
        const std::vector<std::string> read =
            results(session.send(Request::named("read", {s("CODE")})));
        ASSERT_EQ(read.size(), 1u);
        codes.push_back(read[0]);
        ASSERT_LE(codes.size(), 150u);
    }
    EXPECT_EQ(codes.size(), 150u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    EXPECT_EQ(session.send(Request::coded(0xFB)).outcome, Outcome::PROGRAM_ENDED);
    session.close();
}

} // namespace
