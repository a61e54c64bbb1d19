// Reading the command line of j6db import with the tools' option scanner.
#include "j6db/import_options.h"

#include "common/option_scan.h"
#include "j6db/verb_line.h"

namespace j6db {

namespace {

// Turns the words after the verb into ImportOptions, a request for help or the version, or a
// message saying what is wrong. OPTIONS tells the scanner which options exist and which take a
// value; parseImportCommandLine then walks the scanned words in order and checks the line as a
// whole once they are through. Field lists and dates are kept as given and checked later by the
// verb, while the format name is looked up here.
constexpr cli::Option OPTIONS[] = {
    {"--output", "-o", cli::TAKES_VALUE_OR_EQUALS},
    {"--format", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--fields", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--like", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--truncate"},
    {"--date", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--index", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--on", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--help"},
    {"--version"},
};

ParsedImportLine wrong(std::string what) {
    return wrongLine<ParsedImportLine>(std::move(what));
}

// These names stand again in the unknown-format message and in the help text, so a new format has
// to be added there too.
constexpr FormatName<InputFormat> FORMATS[] = {
    {"csv", InputFormat::CSV},
    {"json", InputFormat::JSON},
    {"jsonl", InputFormat::JSON_LINES},
};

} // namespace

ParsedImportLine parseImportCommandLine(int argc, char** argv) {
    ParsedImportLine parsed;
    ImportOptions& options = parsed.options;
    bool onExpected = false;
    // The verb in argv[0] is skipped, so argc must be at least 1. With nothing after the verb the
    // range is empty and the line ends at "no INPUT given".
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, {.doubleDashEndsOptions = true});
    std::vector<std::string> names;
    for (const cli::Word& word : scan.words) {
        if (word.isOperand()) {
            names.push_back(word.text);
            continue;
        }
        // Until the --on of an --index comes, any other option is refused, --help included. For
        // "--index A --truncate" the message names A, the last index in the list.
        if (onExpected && !word.is("--on")) {
            return wrong("--index " + options.indexes.back().name +
                         " needs --on EXPRESSION right after it");
        }
        if (word.is("--output")) {
            // Reading *word.value needs the option to be marked in OPTIONS as taking a value. When
            // --output is repeated the last value stays, as with the other options that hold a
            // single value.
            options.output = *word.value;
        } else if (word.is("--format")) {
            options.format = formatNamed<InputFormat>(*word.value, FORMATS);
            if (!options.format) {
                return wrong("unknown format '" + *word.value + "' (csv, json or jsonl)");
            }
        } else if (word.is("--fields")) {
            options.fields = *word.value;
        } else if (word.is("--like")) {
            options.like = *word.value;
        } else if (word.is("--truncate")) {
            options.truncate = true;
        } else if (word.is("--date")) {
            options.date = *word.value;
        } else if (word.is("--index")) {
            // Each --index adds an entry, whose expression stays empty until --on fills it in.
            options.indexes.push_back({*word.value, ""});
            onExpected = true;
        } else if (word.is("--on")) {
            if (!onExpected) {
                return wrong("--on gives the expression of an --index, and follows it");
            }
            options.indexes.back().expression = *word.value;
            onExpected = false;
        } else if (word.is("--help")) {
            // Help and version leave at once, before the scan error and the checks below are
            // looked at, so they need no INPUT.
            parsed.action = ParsedImportLine::HELP;
            return parsed;
        } else if (word.is("--version")) {
            parsed.action = ParsedImportLine::VERSION;
            return parsed;
        }
    }
    if (scan.error) {
        return wrong(scanErrorText(*scan.error));
    }
    // Catches an --index at the end of the line, which no later word in the loop could reveal.
    if (onExpected) {
        return wrong("--index " + options.indexes.back().name +
                     " needs --on EXPRESSION right after it");
    }
    if (names.empty()) {
        return wrong("no INPUT given");
    }
    if (names.size() > 1) {
        return wrong("too many names: '" + names[1] + "'");
    }
    options.input = names[0];
    // An empty value of -o counts as none given.
    if (options.output.empty()) {
        return wrong("no DATABASE given: -o DATABASE names the file to make");
    }
    if (options.fields && options.like) {
        return wrong("--fields and --like cannot be combined: give the structure one way");
    }
    // With the check above, exactly one of the two is set in a line that passes; importRows relies
    // on this to fill its fields.
    if (!options.fields && !options.like) {
        return wrong("the structure is needed: --fields NAME:C:20,... or --like EXISTING.DBF");
    }
    return parsed;
}

const char* importHelpText() {
    // Nothing derives this text from OPTIONS, so a change of an option has to be made here by hand
    // as well.
    return "Usage: j6db import INPUT -o DATABASE [OPTION]...\n"
           "Make a new dBASE II data file DATABASE from the rows of INPUT: CSV with a header\n"
           "row of field names (as j6db export writes it), a JSON array of objects, or JSON\n"
           "lines. DATABASE gets .DBF when it has no extension; it is replaced only whole.\n"
           "\n"
           "  -o, --output DATABASE  the data file to make\n"
           "  --format FORMAT        csv, json or jsonl (default: told by the extension of\n"
           "                         INPUT: .csv, .json, .jsonl)\n"
           "  --fields SPEC          the fields: NAME:C:WIDTH, NAME:N:WIDTH[:DECIMALS] or\n"
           "                         NAME:L, separated by commas\n"
           "  --like EXISTING        the fields of another data file\n"
           "  --truncate             cut texts longer than their field instead of refusing\n"
           "  --date YYYY-MM-DD      the date of the last update in the header (default:\n"
           "                         today)\n"
           "  --index NAME --on EXPRESSION\n"
           "                         also build the index NAME on EXPRESSION\n"
           "  --help                 show this help and exit\n"
           "  --version              show the version and exit\n"
           "\n"
           "Columns match fields by name, in any letter case; a _deleted column sets the\n"
           "deletion mark. Values are checked, not bent: a value that does not fit its\n"
           "field is refused with its line and field, and nothing is written.\n"
           "\n"
           "Exit status: 0 when the file was written; 1 when a value or a file is refused\n"
           "or cannot be read or written; 2 for a wrong command line.\n";
}

} // namespace j6db
