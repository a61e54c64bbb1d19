// Reading a tool's command line into options and operands, the one way
// j6host, j6cfg and j6db read theirs: each program gives the table of its
// options, takes the words in order and says in its own words what a
// failure means.
//
//   static constexpr Option OPTIONS[] = {{"--timeout", nullptr, TAKES_VALUE}, ...};
//   const Scan scan = scanOptions(args, OPTIONS, {});
//   for (const Word& word : scan.words) { if (word.is("--timeout")) ... *word.value ... }
//   if (scan.error) { ... the word at which the scan stopped ... }
//
// A word that begins with '-' and is not "-" alone is an option; any other
// word is an operand ("-" stands for standard input or output).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum ValueRule {
    NO_VALUE,              // a flag
    TAKES_VALUE,           // the value is the next word
    TAKES_VALUE_OR_EQUALS, // the next word, or after '=' in the same word (--timeout=5)
};

struct Option {
    const char* name;            // "--output"
    const char* alias = nullptr; // "-o", or none
    ValueRule value = NO_VALUE;
};

struct ScanRules {
    // "--" ends the options: every word after it is an operand.
    bool doubleDashEndsOptions = true;
};

struct Word {
    const Option* option = nullptr;   // none: an operand
    std::string text;                 // the operand, or the option as typed ("-o")
    std::optional<std::string> value; // an option's value

    bool isOperand() const { return option == nullptr; }
    // The option of that name (its alias counts as the same option).
    bool is(std::string_view name) const;
};

struct ScanError {
    enum class Kind {
        UNKNOWN_OPTION, // a word that looks like an option is not in the table
        MISSING_VALUE,  // an option that takes a value is the last word
    } kind;
    std::string word; // the word as typed
};

// The words of args in order up to the first that cannot be read, and that
// one. A program checks the words it got before it reports the error, so
// that a mistake is always named at the first word where it lies.
struct Scan {
    std::vector<Word> words;
    std::optional<ScanError> error; // the scan stopped here, after words
};

Scan scanOptions(std::span<const std::string> args, std::span<const Option> table, ScanRules rules);

} // namespace cli
