// Reading the command line of j6db export with the tools' option scanner.
#include "j6db/export_options.h"

#include "common/option_scan.h"
#include "j6db/verb_line.h"

namespace j6db {

namespace {

// Sorts the arguments after the verb into an Options value, a request for help or the version, or
// a complaint. The scanner splits them by the OPTIONS table, and the loop in
// parseExportCommandLine stores each word in its field. Rules that span several words, such as the
// number of names or the format against -o, wait until the loop is over, so the order of the words
// does not matter to them. No file is opened here, and field names and the search text are passed
// on unchecked.
constexpr cli::Option OPTIONS[] = {
    {"--output", "-o", cli::TAKES_VALUE_OR_EQUALS},
    {"--format", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--fields", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--find", nullptr, cli::TAKES_VALUE_OR_EQUALS},
    {"--deleted"},
    {"--keep-blanks"},
    {"--trust-index"},
    {"--help"},
    {"--version"},
};

// A new format needs a row here and its name in both the complaint about unknown formats and the
// help text.
constexpr FormatName<Format> FORMATS[] = {
    {"csv", Format::CSV},
    {"json", Format::JSON},
    {"jsonl", Format::JSON_LINES},
    {"sqlite", Format::SQLITE},
};

// The names of a comma-separated list; an empty name is kept, for the
// caller to refuse by name.
std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> names;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type comma = list.find(',', from);
        // At the last name comma is npos, and the huge count that npos - from gives makes substr
        // take all that is left. "A,,B" gives A, an empty name and B. An empty list gives one
        // empty name rather than no names, which matters because an empty fields vector means
        // every field.
        names.push_back(list.substr(from, comma - from));
        if (comma == std::string::npos) {
            return names;
        }
        // After a trailing comma from equals the list's size, which substr still accepts, giving
        // an empty last name.
        from = comma + 1;
    }
}

ParsedCommandLine wrong(std::string what) {
    return wrongLine<ParsedCommandLine>(std::move(what));
}

} // namespace

// argc must be at least 1, because argv[0] is skipped. An option given twice keeps its last value,
// --fields too: each one assigns and nothing is added up.
ParsedCommandLine parseExportCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Words after "--" count as names, so a file whose name begins with a dash can still be given.
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, {.doubleDashEndsOptions = true});
    std::vector<std::string> names;
    for (const cli::Word& word : scan.words) {
        if (word.isOperand()) {
            names.push_back(word.text);
        } else if (word.is("--format")) {
            // The value is used without a test, here and in the branches below; this holds because
            // OPTIONS declares these options as taking one.
            if (const std::optional<Format> format = formatNamed<Format>(*word.value, FORMATS)) {
                options.format = *format;
            } else {
                return wrong("unknown format '" + *word.value + "' (csv, json, jsonl or sqlite)");
            }
        } else if (word.is("--output")) {
            options.output = *word.value;
        } else if (word.is("--fields")) {
            options.fields = splitNames(*word.value);
        } else if (word.is("--find")) {
            options.find = *word.value;
        } else if (word.is("--deleted")) {
            options.deleted = true;
        } else if (word.is("--keep-blanks")) {
            options.keepBlanks = true;
        } else if (word.is("--trust-index")) {
            options.trustIndex = true;
        } else if (word.is("--help")) {
            // Returns ahead of scan.error and the rules below, so --help needs no DATABASE. An
            // unknown format earlier on the line has already ended the loop.
            parsed.action = ParsedCommandLine::HELP;
            return parsed;
        } else if (word.is("--version")) {
            parsed.action = ParsedCommandLine::VERSION;
            return parsed;
        }
    }
    if (scan.error) {
        return wrong(scanErrorText(*scan.error));
    }
    if (names.empty()) {
        return wrong("no DATABASE given");
    }
    if (names.size() > 2) {
        return wrong("too many names: '" + names[2] + "'");
    }
    options.database = names[0];
    if (names.size() == 2) {
        options.index = names[1];
    }
    // This rule and the next tie the two together: a parsed line that is to be run has an output
    // exactly when its format is SQLITE.
    if (options.format == Format::SQLITE && !options.output) {
        return wrong("--format sqlite makes a file: name it with -o FILE.sqlite");
    }
    if (options.format != Format::SQLITE && options.output) {
        return wrong("-o is for --format sqlite; the other formats go to standard output");
    }
    return parsed;
}

// The option names, formats and exit statuses are written out by hand here, so a change to the
// tables or the rules above must be made in this text as well.
const char* exportHelpText() {
    return "Usage: j6db export [OPTION]... DATABASE [INDEX]\n"
           "Write every record of a dBASE II database to standard output as CSV or JSON, or\n"
           "into a new SQLite file, in key order through the index INDEX when it is given,\n"
           "in file order otherwise.\n"
           "DATABASE and INDEX may be named without .DBF and .NDX, in any letter case.\n"
           "\n"
           "  --format FORMAT   csv: a header row of field names, then a line a record\n"
           "                    (the default); json: one array of objects; jsonl: one\n"
           "                    object a line; sqlite: a database file (needs -o)\n"
           "  -o, --output FILE the SQLite file to make (replaced only whole)\n"
           "  --fields A,B,...  export these fields only, in this order\n"
           "  --find TEXT       export the records whose key begins with TEXT, in key\n"
           "                    order (needs INDEX)\n"
           "  --deleted         export deleted records too, marked in a _deleted column\n"
           "  --keep-blanks     keep the trailing blanks of character fields\n"
           "  --trust-index     exit 0 even when keys of the index do not match their\n"
           "                    records (a stale index is told on standard error)\n"
           "  --help            show this help and exit\n"
           "  --version         show the version and exit\n"
           "\n"
           "Texts are converted from code page 437 to UTF-8. The files are only read.\n"
           "\n"
           "Exit status: 0 when every record was written; 1 when a file cannot be read\n"
           "or is damaged, the index is stale (without --trust-index), or the output\n"
           "cannot be written; 2 for a wrong command line.\n";
}

} // namespace j6db
