// The fatal report: the message as formatted, handed to the hook, and the
// end of the program whatever the hook does.
#include "dbase/database.h"

#include <csignal>

#include <gtest/gtest.h>

namespace {

void returningHook(const char*) {}

TEST(FatalError, DefaultReportEndsWithStatus255) {
    dbase::setFatalHook(nullptr);
    EXPECT_EXIT(dbase::fatal_error("get_node: couldn't find node: %u, p->m_error=%u ", 300u, 27u),
                ::testing::ExitedWithCode(255),
                "get_node: couldn't find node: 300, p->m_error=27 ");
}

TEST(FatalError, AHookThatReturnsStillEndsTheProgram) {
    dbase::setFatalHook(returningHook);
    EXPECT_EXIT(dbase::fatal_error("error flushing node: %d", 4),
                ::testing::KilledBySignal(SIGABRT), "");
    dbase::setFatalHook(nullptr);
}

} // namespace
