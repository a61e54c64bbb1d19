// The command table and the request cycle, with stub commands.
#include "dbaux/request_loop.h"

#include "tests/support/fake_shell.h"

#include <gtest/gtest.h>

namespace {

using namespace dbaux;

using test_support::FakeShell;
using test_support::Hand;

// Copies at most 17 characters, one more than the 16 that a table entry keeps, so a test can offer
// a name that runs on past a full entry. The array starts zeroed, so a shorter name is followed by
// zeros.
RequestBytes request(std::string_view name) {
    RequestBytes r{};
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 17), r.begin());
    return r;
}

// Stub commands: each stores its own number as a result so the test can
// tell which one ran.
template <int N>
void stub(Program& p) {
    p.link.store_result(1, block::TYPE_INT16, static_cast<std::uint16_t>(N));
}
// The stubs enter the table only when this handler runs, so a test that dispatches by name or code
// has to serve the initialise request first. The result 0xFA differs from both stub numbers, which
// lets serve() tell this handler from a command.
void initialiseStub(Program& p) {
    p.commands.register_command("open", 0, stub<0>);
    p.commands.register_command("close", 1, stub<1>);
    p.link.store_result(1, block::TYPE_INT16, 0xFA);
}
// Shared by every test in the process, because the handler is a plain function with no fixture to
// write to. A test that checks the count sets it to 0 first.
int endCalls = 0;
void endStub(Program&) {
    ++endCalls;
}

// Slots run from 0 to 63, and 64 and -1 are refused with 1. The blanks and the tab around "skip"
// go, leaving length 4, and the 20 letters are cut to the first 16.
TEST(CommandTable, RegisterDropsBlanksCutsTo16AndRefusesBadSlots) {
    CommandTable t;
    t.clear();
    EXPECT_EQ(t.register_command("  skip\t ", 3, stub<3>), 0);
    EXPECT_EQ(t.entry(3).name_len, 4);
    EXPECT_EQ(std::string(t.entry(3).name.data(), 4), "skip");
    EXPECT_EQ(t.entry(3).slot, 3);
    EXPECT_EQ(t.register_command("ABCDEFGHIJKLMNOPQRST", 7, stub<7>), 0);
    EXPECT_EQ(t.entry(7).name_len, 16);
    EXPECT_EQ(std::string(t.entry(7).name.data(), 16), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(t.register_command("x", 64, stub<1>), 1);
    EXPECT_EQ(t.register_command("x", -1, stub<1>), 1);
    // The refused calls must not have written anywhere, so every slot but 3 and 7 has to look as
    // clear() left it.
    for (std::size_t s = 0; s < COMMAND_SLOTS; ++s) {
        if (s != 3 && s != 7) {
            EXPECT_EQ(t.entry(s).name_len, FREE_ENTRY) << s;
            EXPECT_EQ(t.entry(s).handler, nullptr) << s;
        }
    }
}

TEST(CommandTable, NamesMatchExactlyUnlessTheyFillAll16Bytes) {
    CommandTable t;
    t.clear();
    t.register_command("open", 0, stub<0>);
    t.register_command("ABCDEFGHIJKLMNOP", 1, stub<1>);
    // The higher slot is registered first, so finding slot 2 below shows that the search goes by
    // slot number and not by order of registration.
    t.register_command("read", 5, stub<5>);
    t.register_command("read", 2, stub<2>);
    t.register_command("", 9, stub<9>);
    struct Case {
        const char* name;
        int slot; // -1: none
    };
    const Case cases[] = {
        {"open", 0},
        {"opens", -1},
        {"ope", -1},
        {"OPEN", -1},
        {"Open", -1},
        {"ABCDEFGHIJKLMNOP", 1},
        {"ABCDEFGHIJKLMNOPQ", 1}, // 17 characters that begin with the full name
        {"ABCDEFGHIJKLMNO", -1},
        {"ABCDEFGHIJKLMNOX", -1},
        {"read", 2}, // two entries of one name: the lower slot wins
    };
    for (const Case& c : cases) {
        const CommandEntry* e = t.findByName(request(c.name));
        if (c.slot < 0) {
            EXPECT_EQ(e, nullptr) << c.name;
        } else {
            // Stops the test here on null, because the next line reads through the pointer.
            ASSERT_NE(e, nullptr) << c.name;
            EXPECT_EQ(e->slot, c.slot) << c.name;
        }
    }
    // An empty name is reached only by its slot.
    EXPECT_EQ(t.findBySlot(9)->slot, 9);
    EXPECT_EQ(t.findBySlot(8), nullptr);
    // 64 is the first number past the table and must give null, as the free slot 8 does.
    EXPECT_EQ(t.findBySlot(64), nullptr);
}

TEST(CommandTable, AShorterNameOverAnOldOneCountsOnlyItsOwnBytes) {
    CommandTable t;
    t.clear();
    t.register_command("findwine", 4, stub<4>);
    // Slot 4 is taken over and its length drops from 8 to 1. A comparison that still ran over the
    // earlier bytes would go on finding "findwine".
    t.register_command("f", 4, stub<4>);
    EXPECT_NE(t.findByName(request("f")), nullptr);
    EXPECT_EQ(t.findByName(request("findwine")), nullptr);
    t.register_command("", 4, stub<4>); // the old bytes stay, but nothing matches by name
    EXPECT_EQ(t.findByName(request("f")), nullptr);
    EXPECT_EQ(t.findByName(request("findwine")), nullptr);
}

class RequestLoop : public ::testing::Test {
  protected:
    RequestLoop() { program.commands.clear(); }

    // Serves the request in the block; returns the status and the number of
    // the stub that ran (the offset it stored in slot 1), or -1 for none.
    std::pair<int, int> serve() {
        // The outcome stays in the fixture, so a test can check it after comparing the returned
        // pair.
        outcome = serveRequest(program);
        // The count is looked at first, so slot 1 is read only if the request stored a result.
        // None has to be -1, because 0 is the number of a real stub.
        const int ran = program.link.resultCount() == 0 ? -1 : shell.slotPointer(1).offset;
        return {program.link.requestStatus(), ran};
    }

    // Must stay declared before program, which is built from shell.link and is destroyed first.
    FakeShell shell;
    Program program{shell.link, initialiseStub, endStub};
    RequestOutcome outcome = RequestOutcome::HAND_BACK;
};

// The two request forms fail differently: an unknown name gives status 2, a code whose slot is
// free gives status 1.
TEST_F(RequestLoop, BeforeInitialiseNoNameAndNoSlotRuns) {
    shell.setName("open");
    EXPECT_EQ(serve(), std::make_pair(2, -1));
    shell.setCode(0);
    EXPECT_EQ(serve(), std::make_pair(1, -1));
}

TEST_F(RequestLoop, DispatchesByNameAndByCode) {
    // Registers the stubs, without which every case below would miss.
    shell.setCode(0xFA);
    EXPECT_EQ(serve(), std::make_pair(0, 0xFA));
    struct Case {
        const char* name; // null: code form
        std::uint8_t code;
        std::pair<int, int> result;
    };
    // Codes 5 and 63 lie inside the table but are free, while 64 is the first one outside it. 0xFC
    // and 0xFF lie above the initialise and end codes 0xFA and 0xFB and must be refused in the
    // same way.
    const Case cases[] = {
        {"open", 0, {0, 0}},    {"close", 0, {0, 1}},     {"opens", 0, {2, -1}},
        {"ope", 0, {2, -1}},    {"OPEN", 0, {2, -1}},     {nullptr, 0, {0, 0}},
        {nullptr, 1, {0, 1}},   {nullptr, 5, {1, -1}},    {nullptr, 63, {1, -1}},
        {nullptr, 64, {1, -1}}, {nullptr, 0xFC, {1, -1}}, {nullptr, 0xFF, {1, -1}},
    };
    for (const Case& c : cases) {
        if (c.name != nullptr) {
            shell.setName(c.name);
        } else {
            shell.setCode(c.code);
        }
        EXPECT_EQ(serve(), c.result) << (c.name ? c.name : "code") << " " << int(c.code);
        EXPECT_EQ(outcome, RequestOutcome::HAND_BACK);
    }
}

TEST_F(RequestLoop, EndRunsItsHandlerWritesTheStatusAndEndsTheProgram) {
    endCalls = 0;
    // A value that no handler here sets, so reading 0 afterwards proves that the end request wrote
    // the status.
    shell.block()[block_layout::STATUS.offset] = 0x77;
    shell.setCode(0xFB);
    serve();
    EXPECT_EQ(outcome, RequestOutcome::END_PROGRAM);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(shell.block()[block_layout::STATUS.offset], 0);
}

TEST_F(RequestLoop, RunServesTheFirstRequestThenEachResumeUntilTheEnd) {
    endCalls = 0;
    std::vector<std::pair<int, int>> handedBack; // status, count at each hand-back
    int next = 0;
    shell.setCode(0xFA); // the first request is in place at start
    // Plays the shell: at each hand-back it records what the caller would see, then puts the next
    // request in the block before the loop resumes. The requests served are therefore 0xFA,
    // "close", "nosuch" and 0xFB.
    shell.port.onReturn = [&] {
        handedBack.emplace_back(shell.block()[block_layout::STATUS.offset],
                                shell.block()[block_layout::COUNT.offset]);
        switch (next++) {
        case 0:
            shell.setName("close");
            break;
        case 1:
            shell.setName("nosuch");
            break;
        default:
            shell.setCode(0xFB);
        }
    };
    EXPECT_EQ(runRequestLoop(program), 0);
    // Initialise and "close" each leave status 0 and one result, and "nosuch" leaves status 2 and
    // none. The end request adds no fourth pair, because it finishes the program instead of
    // handing back.
    EXPECT_EQ(handedBack, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}, {2, 0}}));
    // back() on an empty list is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(shell.port.hands.empty());
    EXPECT_EQ(shell.port.hands.back().kind, Hand::END);
    EXPECT_EQ(shell.port.hands.back().status, 0);
    EXPECT_EQ(endCalls, 1);
}

TEST_F(RequestLoop, AnAbortEndsTheLoopWithoutAHandBack) {
    shell.setCode(0xFA);
    // The option byte and the abort request are both set before the loop starts. The code 17 must
    // then appear both as the return value and in the status byte, with a single TERMINATE as the
    // only hand.
    shell.block()[block_layout::OPTIONS.offset] = 1;
    shell.block()[block_layout::ABORT_REQUEST.offset] = 1;
    EXPECT_EQ(runRequestLoop(program), 17);
    ASSERT_EQ(shell.port.hands.size(), 1u);
    EXPECT_EQ(shell.port.hands[0].kind, Hand::TERMINATE);
    EXPECT_EQ(shell.block()[block_layout::STATUS.offset], 17);
}

} // namespace
