/*
 * Checks the startup test of the terminal: an empty string means the size is acceptable, and a
 * refusal carries a message that tells the user what is needed.
 */
#include "confman/kit/terminal_check.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(TerminalCheck, SizeMustBeAtLeast80By25) {
    EXPECT_EQ(kit::terminalSizeProblem(25, 80), "");
    EXPECT_EQ(kit::terminalSizeProblem(60, 200), "");
    EXPECT_EQ(kit::terminalSizeProblem(24, 79),
              "confman needs a terminal of at least 80 columns by 25 rows; this one has 79 "
              "columns by 24 rows.");
    // One dimension too small is enough for a refusal, even when the other just meets its limit.
    EXPECT_NE(kit::terminalSizeProblem(25, 79), "");
    EXPECT_NE(kit::terminalSizeProblem(24, 80), "");
}

TEST(TerminalCheck, RefusesInputThatIsNotATerminal) {
    // A pipe is never a terminal, so the result does not depend on how the tests are started.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const kit::TerminalCheck check = kit::checkTerminal(fds[0], fds[1]);
    close(fds[0]);
    close(fds[1]);
    EXPECT_FALSE(check.ok);
    EXPECT_NE(check.message.find("standard input is not"), std::string::npos) << check.message;
    EXPECT_NE(check.message.find("80 columns by 25 rows"), std::string::npos) << check.message;
}

} // namespace
