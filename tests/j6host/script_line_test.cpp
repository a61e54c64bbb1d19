// Script lines parsed one after another into the same ScriptLine, which
// keeps the room of earlier arguments, give exactly what each gives alone.
#include "j6host/script_line.h"

#include <gtest/gtest.h>

namespace {

using namespace j6host;

// Every part of a parsed line, in a form that compares and prints.
std::string describe(const ScriptLine& line) {
    std::string text = "kind " + std::to_string(static_cast<int>(line.kind)) + " value " +
                       std::to_string(line.value) + " code " +
                       (line.request.codeForm ? std::to_string(line.request.code) : "-") +
                       " name [" + line.request.name + "]";
    for (const Arg& arg : line.request.args) {
        text += " | type " + std::to_string(arg.type) + (arg.at ? " at" : "") + " [";
        for (const std::uint8_t b : arg.value) {
            text += std::to_string(b) + " ";
        }
        text += "]";
    }
    return text;
}

TEST(ScriptLine, ALineParsedAfterOthersGivesWhatItGivesAlone) {
    // Longer lines before shorter ones, types that change from one line to
    // the next, a line that fails half-way and lines without arguments.
    const std::string lines[] = {
        "read KEY NAME PRICE QTY OK",
        "skip",
        "read AB",
        "findwine \"Ch\\x82\" \"\" caf\u00E9",
        "#2 int:7 long:-1 real:2.5 kind5:\"q\\\"\" kind5:W",
        "read LONGER_THAN_FIFTEEN_BYTES_EACH AND_ANOTHER_LONG_ONE_HERE",
        "read int:70000 NAME",
        "read NAME PRICE",
        "!options 1",
        "; a comment",
        "\"open\" STOCK STOCKX",
        "",
        "#0xFB",
        "read x",
    };
    ScriptLine reused;
    for (const std::string& line : lines) {
        ScriptLine alone;
        std::string aloneError;
        const bool aloneOk = parseScriptLine(line, alone, aloneError);
        std::string reusedError;
        const bool reusedOk = parseScriptLine(line, reused, reusedError);
        EXPECT_EQ(reusedOk, aloneOk) << line;
        EXPECT_EQ(reusedError, aloneError) << line;
        if (aloneOk) {
            EXPECT_EQ(describe(reused), describe(alone)) << line;
        }
    }
    // And the arguments themselves, for one line checked by hand.
    std::string error;
    ASSERT_TRUE(parseScriptLine("read AB caf\u00E9", reused, error));
    ASSERT_EQ(reused.request.args.size(), 2u);
    EXPECT_EQ(reused.request.args[0].value, (std::vector<std::uint8_t>{'A', 'B', 0}));
    EXPECT_EQ(reused.request.args[1].value, (std::vector<std::uint8_t>{'c', 'a', 'f', 0x82, 0}));
}

} // namespace
