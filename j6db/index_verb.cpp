// j6db index DATABASE INDEX [--on EXPRESSION]: builds an index of every
// record (deleted ones too, as dBASE II does) in bulk, on EXPRESSION or, for a
// rebuild, on the expression the index's header holds, and puts it in place
// whole through the safe replace. Nothing is written when any key cannot be
// computed.
#include "common/file_replace.h"
#include "common/le_bytes.h"
#include "common/option_scan.h"
#include "dbase/dbase.h"
#include "j6db/database_pair.h"
#include "j6db/failure.h"
#include "j6db/verb_report.h"
#include "j6db/verbs.h"
#include "j6db/whole_file.h"

#include <optional>
#include <string>
#include <vector>

namespace j6db {

namespace {

namespace hl = dbase::ndx::header_layout;

constexpr char USAGE[] =
    "Usage: j6db index DATABASE INDEX [--on EXPRESSION]\n"
    "Builds INDEX from every record of DATABASE, deleted ones too, equal keys in\n"
    "record order, as dBASE II lays an index out. With --on, a new index on\n"
    "EXPRESSION; without it, a rebuild on the expression INDEX already holds.\n"
    "Expressions: field names, texts in quotes, +, !(), $(), TRIM() and STR().\n"
    "The new index takes the old one's place only when it is whole.\n";

// Serves each refusal made here that is not a mistake on the command line, a failed write
// included.
Failure damaged(std::string message) {
    return Failure{EXIT_DAMAGED, std::move(message)};
}

// The expression and key type byte that a rebuild takes from the old index.
struct OldHeader {
    std::string expression;
    std::uint8_t keyType = 0;
};

// The key type and expression are copied into OldHeader, because the file's bytes belong to the
// local WholeFile and are gone after the return.
std::variant<OldHeader, Failure> readOldHeader(const std::string& name) {
    std::variant<WholeFile, Failure> read = readWholeFile(name);
    if (Failure* failure = std::get_if<Failure>(&read)) {
        return *failure;
    }
    const std::span<const std::uint8_t> bytes = std::get<WholeFile>(read).bytes();
    // Tested before either field is taken, so a file that ends inside the header gets a message
    // instead of a read past its end.
    if (bytes.size() < hl::UNUSED.offset) {
        return damaged(name + ": the index header is cut short: give the expression with --on");
    }
    OldHeader old;
    old.keyType = le::get8(bytes, hl::KEY_TYPE);
    old.expression = hl::expressionOf(bytes);
    return old;
}

// Works from the data file to the finished index in memory and writes only as the last step, so
// each refusal before that leaves an existing INDEX as it was.
int build(const std::string& dataName, const std::string& indexArgument,
          const std::optional<std::string>& on) {
    std::variant<WholeFile, Failure> read = readWholeFile(dataName);
    if (const Failure* failure = std::get_if<Failure>(&read)) {
        return reportFailure("", *failure);
    }
    // A view into read, which must therefore live until the index is built.
    const std::span<const std::uint8_t> data = std::get<WholeFile>(read).bytes();
    const dbase::DataCheck dataCheck = dbase::checkDataFile(data);
    if (!dataCheck.header) {
        return reportFailure("", damaged(dataName + ": " + dataCheck.findings.front().message));
    }
    const dbase::DbfHeader& header = *dataCheck.header;
    // Refuses a header that announces more records than are whole in the file, say 100 with only
    // 98 there, and a record length too short to hold its fields. The length does not matter when
    // there are no records, so an empty database passes.
    if (dataCheck.wholeRecords < header.recordCount ||
        (header.recordCount > 0 && header.recordLength < header.fieldsEnd)) {
        return reportFailure("", damaged(dataName + ": the records cannot all be read; "
                                                    "'j6db check' tells why"));
    }

    // For a rebuild this one name is both the file whose header is read and the file replaced, so
    // the two cannot differ.
    const std::string indexName = on ? fileToWrite(indexArgument, ".NDX")
                                     : fileToWrite(withExtension(indexArgument, ".NDX"), ".NDX");
    // Without this test the finished index would be put in place of the very data it was built
    // from.
    if (sameFile(indexName, dataName)) {
        return reportFailure("", Failure{EXIT_USAGE, indexName + ": is the data file itself"});
    }
    OldHeader old;
    // With --on the old index is not opened at all, so a damaged or absent one does not stop the
    // build, and the key type stays 0.
    if (on) {
        old.expression = *on;
    } else {
        std::variant<OldHeader, Failure> found = readOldHeader(indexName);
        if (const Failure* failure = std::get_if<Failure>(&found)) {
            return reportFailure("", *failure);
        }
        old = std::get<OldHeader>(found);
    }
    // An expression that fills the header's field exactly is still accepted; one character more is
    // refused.
    if (old.expression.size() > hl::EXPRESSION.size) {
        return reportFailure("", damaged("the expression is longer than the 100 characters an "
                                         "index holds"));
    }
    // The data file's header is passed along because field names in the expression have meaning
    // only against its fields.
    std::variant<dbase::KeyExpression, std::string> parsed =
        dbase::KeyExpression::parse(old.expression, header);
    if (const std::string* why = std::get_if<std::string>(&parsed)) {
        return reportFailure(
            "", damaged("expression not understood: " + old.expression + " (" + *why + ")"));
    }
    const dbase::KeyExpression& expression = std::get<dbase::KeyExpression>(parsed);
    // A rebuild hands over the old header's key type byte, a new index 0. No result means the
    // index cannot be laid out, and the build ends here.
    const std::optional<std::uint8_t> keyType =
        dbase::indexKeyType(expression, on ? 0 : old.keyType);
    if (!keyType) {
        return reportFailure("", damaged("expression not understood: " + old.expression +
                                         " (the key width of this sum is not known)"));
    }
    // The whole index is made in memory first, so one record without a key refuses the build
    // before the disk is touched.
    std::variant<std::vector<std::uint8_t>, dbase::IndexRefusal> built =
        dbase::indexFromData(expression, old.expression, *keyType, data, dataCheck);
    if (const dbase::IndexRefusal* refusal = std::get_if<dbase::IndexRefusal>(&built)) {
        // Record number 0 means that the refusal concerns the index as a whole, which is then
        // named instead of the data file. A refusal at record 12 reads "record 12: no key:" after
        // the data file's name.
        const std::string where =
            refusal->record
                ? dataName + ": record " + std::to_string(refusal->record) + ": no key: "
                : indexName + ": ";
        return reportFailure("", damaged(where + refusal->why + "; nothing written"));
    }
    const std::vector<std::uint8_t>& bytes = std::get<std::vector<std::uint8_t>>(built);
    const j6::SaveResult saved = j6::replaceFileContents(indexName, bytes, j6::systemFileCalls());
    if (!saved.ok()) {
        return reportFailure("", damaged(indexName + ": cannot write it: " + saved.error()));
    }
    return EXIT_DONE;
}

} // namespace

// Sorts the words into names and the expression and checks them before build opens any file.
// argv[0] is skipped, since main passes the verb's own word there.
int runIndex(int argc, char** argv) {
    static constexpr cli::Option OPTIONS[] = {{"--on", nullptr, cli::TAKES_VALUE_OR_EQUALS},
                                              {"--help"}};
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cli::Scan scan = cli::scanOptions(args, OPTIONS, {});
    std::vector<std::string> names;
    std::optional<std::string> on;
    // A --help among the scanned words is answered before a scan error or a wrong number of names
    // is reported. When --on is repeated, the last value holds.
    for (const cli::Word& word : scan.words) {
        if (word.is("--help")) {
            return printText(USAGE);
        }
        if (word.is("--on")) {
            on = word.value;
        } else {
            names.push_back(word.text);
        }
    }
    if (scan.error) {
        const std::string why = scan.error->kind == cli::ScanError::Kind::MISSING_VALUE
                                    ? "index: --on needs an expression"
                                    : "index: unknown option '" + scan.error->word + "'";
        return reportFailure("index", Failure{EXIT_USAGE, why});
    }
    if (names.size() != 2) {
        return reportFailure("index", Failure{EXIT_USAGE, "index: give DATABASE and INDEX"});
    }
    // An empty expression still makes the optional set, so build would take it for a new index
    // rather than a rebuild; it is refused here.
    if (on && on->empty()) {
        return reportFailure("index", Failure{EXIT_USAGE, "index: --on needs an expression"});
    }
    // Only the data name gets its extension here. The index name goes on as typed, because build
    // treats it differently with and without --on.
    return build(withExtension(names[0], ".DBF"), names[1], on);
}

} // namespace j6db
