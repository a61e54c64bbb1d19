#include "common/option_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli::Option;

constexpr Option OPTIONS[] = {
    {"--output", "-o", cli::TAKES_VALUE},
    {"--timeout", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--raw"},
};

// The words as "option=value" or "operand", then "!kind:word" for an error.
std::vector<std::string> scanned(const std::vector<std::string>& args, cli::ScanRules rules) {
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, rules);
    std::vector<std::string> out;
    for (const cli::Word& word : scan.words) {
        out.push_back(word.isOperand()
                          ? word.text
                          : std::string(word.option->name) + (word.value ? "=" + *word.value : ""));
    }
    if (scan.error) {
        const bool missing = scan.error->kind == cli::ScanError::Kind::MISSING_VALUE;
        out.push_back(std::string(missing ? "!missing:" : "!unknown:") + scan.error->word);
    }
    return out;
}

TEST(OptionScan, ReadsOptionsAndOperandsInOrderAndStopsAtTheFirstBadWord) {
    struct Case {
        std::vector<std::string> args;
        bool doubleDashEnds;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{"a", "-o", "out", "--raw", "-", ""}, true, {"a", "--output=out", "--raw", "-", ""}},
        {{"--timeout=5", "--timeout", "6"}, true, {"--timeout=5", "--timeout=6"}},
        // '=' only where the option allows it; a flag takes no value.
        {{"--output=x"}, true, {"!unknown:--output=x"}},
        {{"--raw=1"}, true, {"!unknown:--raw=1"}},
        {{"--timeout="}, true, {"--timeout="}},
        // The words before the bad one are kept, so the caller names the first fault.
        {{"a", "b", "--bogus", "c"}, true, {"a", "b", "!unknown:--bogus"}},
        {{"a", "-o"}, true, {"a", "!missing:-o"}},
        // A value is the next word whatever it looks like.
        {{"-o", "--raw"}, true, {"--output=--raw"}},
        {{"--", "-o", "--raw"}, true, {"-o", "--raw"}},
        {{"--", "x"}, false, {"!unknown:--"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scanned(c.args, {.doubleDashEndsOptions = c.doubleDashEnds}), c.expected)
            << c.args.size() << " words, first " << c.args[0];
    }
}

} // namespace
