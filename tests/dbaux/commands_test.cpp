// The commands against the real database library, in-process: what they do
// without a database, the release at a second initialise, the non-fatal
// report's texts, and how a field becomes a result value.
#include "dbaux/commands.h"

#include "dbase/database.h"
#include "tests/support/fake_shell.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace dbaux;

using test_support::FakeShell;

class Commands : public ::testing::Test {
  protected:
    Commands() {
        prepareDataSegment(shell.link);
        // The words at ES:DI are the text's offset, its segment and its length, low byte first,
        // and a far address becomes an index as segment * 16 + offset. The length is one more than
        // the characters to keep, so 1 is taken off before the text is recorded.
        shell.port.onService = [this](const Registers& r) {
            const std::size_t at = r.es * 16u + r.di;
            const std::size_t text =
                le::get16(shell.bytes, at + 2) * 16u + le::get16(shell.bytes, at);
            shown.emplace_back(reinterpret_cast<const char*>(shell.bytes.data() + text),
                               le::get16(shell.bytes, at + 4) - 1);
        };
        program.commands.clear();
    }
    // The commands are ended here because a failed ASSERT leaves a test before its own 0xFB
    // request. The budget is set through a free function and so outlives the fixture; without the
    // reset a lowered one would starve the next test.
    ~Commands() override {
        end_commands(program);
        dbase::setMemoryBudget(dbase::defaultMemoryBudget());
    }

    // Serves a request; returns its status and its results as "slot:text".
    std::pair<int, std::vector<std::string>> run(std::string_view name,
                                                 std::vector<std::string> args = {}) {
        // A name such as "#0xFA" selects a request by code instead of by text. Base 0 lets stoi
        // accept the 0x prefix, giving 250. The name must not be empty, since its first character
        // is read unchecked.
        if (name[0] == '#') {
            shell.setCode(
                static_cast<std::uint8_t>(std::stoi(std::string(name.substr(1)), nullptr, 0)));
        } else {
            shell.setName(name);
        }
        // Slots count from 1, so args[0] goes into slot 1.
        for (std::size_t i = 0; i < args.size(); ++i) {
            shell.putString(static_cast<int>(i + 1), args[i]);
        }
        shell.setCount(static_cast<std::uint8_t>(args.size()));
        serveRequest(program);
        std::vector<std::string> results;
        // Starting a request marks the slots and storing a result writes a type without the mark,
        // so the unmarked slots afterwards are exactly the results. Argument slots stay marked and
        // are skipped.
        for (int n = 1; n <= 127; ++n) {
            if ((shell.slotType(n) & block::MARK) == 0) {
                results.push_back(std::to_string(n) + ":" + shell.slotText(n));
            }
        }
        return {program.link.requestStatus(), results};
    }

    using Results = std::vector<std::string>;

    FakeShell shell;
    Program program{shell.link, init_commands, end_commands};
    std::vector<std::string> shown;
};

TEST_F(Commands, WithoutAControlBlockInitialiseGives18AndNoCommandTouchesAFile) {
    for (const std::size_t budget : {std::size_t{0}, sizeof(dbase::DatabaseControl)}) {
        dbase::setMemoryBudget(budget); // the block, or only its index header, fails
        EXPECT_EQ(run("#0xFA").first, 18) << budget;
        EXPECT_EQ(program.database.db, nullptr);
        // The normal budget returns before the commands run, so their failures come from the
        // absent block and not from a shortage of memory.
        dbase::setMemoryBudget(dbase::defaultMemoryBudget());
        // A command that fails still ends with status 0; the failure is told by the text in slot
        // 1, or by no result at all for read.
        EXPECT_EQ(run("close"), std::make_pair(0, Results{"1:close error"}));
        EXPECT_EQ(run("read", {"NAME"}), std::make_pair(0, Results{}));
        EXPECT_EQ(run("skip"), std::make_pair(0, Results{"1:end of file"}));
        EXPECT_EQ(run("findwine", {"A", "B", "C"}), std::make_pair(0, Results{"1:not found"}));
        shown.clear();
        EXPECT_EQ(run("open", {"STOCK", "STOCKX"}), std::make_pair(0, Results{"1:not found"}));
        EXPECT_EQ(shown,
                  std::vector<std::string>{"\nC to dBASE non-fatal interface error: Alloc.\n"});
        // Ending without a block must also succeed, and it leaves the second budget to start from
        // the same state.
        EXPECT_EQ(run("#0xFB").first, 0);
    }
    EXPECT_EQ(run("#0xFA").first, 0) << "a later initialise makes the block";
    EXPECT_NE(program.database.db, nullptr);
}

TEST_F(Commands, ASecondInitialiseReleasesTheBlockItReplaces) {
    const std::size_t before = dbase::free_memory();
    ASSERT_EQ(run("#0xFA").first, 0);
    const std::size_t afterFirst = dbase::free_memory();
    // This shows that free_memory sees the block. Without it, the equality after the second
    // initialise would also hold if nothing were ever counted.
    ASSERT_LT(afterFirst, before);
    ASSERT_EQ(run("#0xFA").first, 0);
    // A replaced block that was not released would lower the figure by its size a second time.
    EXPECT_EQ(dbase::free_memory(), afterFirst);
    ASSERT_EQ(run("#0xFB").first, 0);
    EXPECT_EQ(dbase::free_memory(), before);
}

TEST_F(Commands, NonfatalErrorShowsTheTextOfTheDatabasesCode) {
    // The loop writes through the database pointer, which is null until an initialise succeeds.
    ASSERT_EQ(run("#0xFA").first, 0);
    const std::string unspecified = "\nUnspecified non-fatal C to dBASE error.";
    const std::pair<std::uint8_t, std::string> cases[] = {
        {5, "\nC to dBASE non-fatal interface error: Index file.\n"},
        {0, unspecified},
        {8, unspecified},
        {40, unspecified},
    };
    for (const auto& [code, text] : cases) {
        // The comparison expects exactly one text, so the previous code's text has to go first.
        shown.clear();
        program.database.db->m_error = code;
        nonfatal_error(program);
        EXPECT_EQ(shown, std::vector<std::string>{text}) << int(code);
        EXPECT_EQ(program.database.db->m_error, code) << "the code is kept";
    }
}

TEST_F(Commands, MatchFieldMakesEachTypesValueAndLeavesNothingOfAnEarlierOne) {
    ASSERT_EQ(run("#0xFA").first, 0);
    dbase::DatabaseControl& db = *program.database.db;
    // The value is copied without a terminator, and the zero fill supplies one when the value is
    // shorter than the field. The caller must keep the value within m_value, as the copy is not
    // checked; an overlong name is cut by snprintf.
    auto field = [&](int i, const char* name, char type, const std::string& value) {
        dbase::FieldEntry& f = db.m_fields[i];
        std::snprintf(f.m_name, sizeof f.m_name, "%s", name);
        f.m_type = type;
        std::memset(f.m_value, 0, sizeof f.m_value);
        std::memcpy(f.m_value, value.data(), value.size());
    };
    // A numeric field holds the raw bytes of a double, not digits, so eight zero bytes are put
    // down first and then overwritten.
    auto number = [&](int i, const char* name, double d) {
        field(i, name, 'N', std::string(8, '\0'));
        std::memcpy(db.m_fields[i].m_value, &d, sizeof d);
    };
    field(0, "LONG", 'C', std::string(100, 'x') + "   ");
    field(1, "BLANK", 'C', "      ");
    field(2, "YES", 'L', "y");
    field(3, "NO", 'L', "f");
    field(4, "UNSET", 'L', "?");
    number(5, "TENTH", 0.1);
    number(6, "HUGE", 1e300);
    field(7, "ODD", 'X', "x");
    number(8, "NEAR", 3.40282356e38); // below the halfway point between FLT_MAX and infinity
    db.m_field_count = 9;

    std::array<std::uint8_t, 80> out;
    // Filling with 0xEE makes any byte that match_field fails to write visible. The name is copied
    // because a modifiable buffer is passed.
    auto match = [&](const char* name) {
        out.fill(0xEE);
        std::string n = name;
        return match_field(program, n.data(), out);
    };
    // The return value is the result type: 4 for a string, 1 for a 16-bit integer, 3 for a 4-byte
    // real and 0 for no value. The lower-case name also shows that case is ignored.
    EXPECT_EQ(match("long"), 4);
    // Of the 100 characters, 79 fit in the 80 bytes along with the terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data())), std::string(79, 'x'));
    EXPECT_EQ(match("BLANK"), 4);
    // Six blanks come out as an empty string, so trailing blanks are dropped.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(match("yes"), 1);
    EXPECT_EQ(le::get16(out, 0), 1);
    EXPECT_EQ(match("NO"), 1);
    EXPECT_EQ(le::get16(out, 0), 0);
    EXPECT_EQ(match("UNSET"), 1);
    EXPECT_EQ(le::get16(out, 0), 0) << "a logical never set reads as 0";
    EXPECT_EQ(out[2], 0) << "nothing of the earlier value stays";
    EXPECT_EQ(match("TENTH"), 3);
    EXPECT_EQ(le::get32(out, 0), std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(match("HUGE"), 3);
    EXPECT_TRUE(std::isinf(std::bit_cast<float>(le::get32(out, 0))));
    // The value is slightly above FLT_MAX, yet rounding to nearest brings it back to FLT_MAX;
    // treating everything larger as infinity would fail here.
    EXPECT_EQ(match("NEAR"), 3);
    EXPECT_EQ(std::bit_cast<float>(le::get32(out, 0)), FLT_MAX);
    // A field of an unhandled type gives the same 0 as a name that is not found.
    EXPECT_EQ(match("ODD"), 0);
    EXPECT_EQ(match("NOSUCH"), 0);
}

} // namespace
