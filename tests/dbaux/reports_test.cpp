// The texts of the two reports, and the fatal report's way out.
#include "dbaux/fatal_report.h"
#include "dbaux/nonfatal_report.h"

#include "tests/support/fake_shell.h"

#include <gtest/gtest.h>

namespace {

using namespace dbaux;

using test_support::FakeShell;
using test_support::Hand;

TEST(NonfatalReport, FillsTheFormatWithTheCodesTextOrSaysUnspecified) {
    const std::string unspecified = "\nUnspecified non-fatal C to dBASE error.";
    struct Case {
        std::uint8_t code;
        std::string text;
    };
    // The codes with a text are not one unbroken range: 10 has one while its neighbours 9 and 11
    // do not, and 30 has one while 31 does not. 0 and 255 are the ends of what the code's byte can
    // hold.
    const Case cases[] = {
        {5, "\nC to dBASE non-fatal interface error: Index file.\n"},
        {1, "\nC to dBASE non-fatal interface error: File not opened.\n"},
        {2, "\nC to dBASE non-fatal interface error: Not a dBASE II file.\n"},
        {10, "\nC to dBASE non-fatal interface error: Illegal command line.\n"},
        {27, "\nC to dBASE non-fatal interface error: Node read.\n"},
        {29, "\nC to dBASE non-fatal interface error: Alloc.\n"},
        {30, "\nC to dBASE non-fatal interface error: Seek.\n"},
        {0, unspecified},
        {8, unspecified},
        {9, unspecified},
        {11, unspecified},
        {19, unspecified},
        {31, unspecified},
        {32, unspecified},
        {33, unspecified},
        {40, unspecified},
        {255, unspecified},
    };
    for (const Case& c : cases) {
        // The cast prints the code as a number; a uint8_t would be printed as a character.
        EXPECT_EQ(nonfatalReportText(c.code), c.text) << int(c.code);
    }
}

TEST(FatalReport, ShowsThePrefixedTextThenEndsWith0x7FFFAndNoHandBack) {
    FakeShell shell;
    std::string shown;
    shell.port.onService = [&](const Registers& r) {
        const std::size_t at = r.es * 16u + r.di;
        const std::size_t text = le::get16(shell.bytes, at + 2) * 16u + le::get16(shell.bytes, at);
        const std::size_t length = le::get16(shell.bytes, at + 4);
        // The length counts one byte beyond the text, which is left out of the string.
        shown.assign(reinterpret_cast<const char*>(shell.bytes.data() + text), length - 1);
    };
    // The caller passes only the detail; the leading newline and the fixed prefix are added by
    // fatalReport.
    fatalReport(shell.link, "get_node: couldn't find node: 300, p->m_error=27 ");
    EXPECT_EQ(shown, "\nC to dBASE fatal interface error: get_node: couldn't find node: 300, "
                     "p->m_error=27 ");
    // Exactly two hand-overs are expected, the text service and then the end, so there is no
    // return to the shell between or after them.
    ASSERT_EQ(shell.port.hands.size(), 2u);
    EXPECT_EQ(shell.port.hands[0].kind, Hand::SERVICE);
    EXPECT_EQ(shell.port.hands[1].kind, Hand::END);
    // Only the low byte is compared: 0x7FFF & 0xFF is 255, which is the part of an exit status a
    // waiting parent process sees.
    EXPECT_EQ(shell.port.hands[1].status & 0xFF, 255);
}

} // namespace
