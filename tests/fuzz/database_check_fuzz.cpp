// Any data and index file content, in memory: the checks of the data file
// and of the index end with findings, never with a fault, a loop or unbounded
// recursion. Where the data's own index can be built, the index built from
// it checks sound against it.
//
// Input: as the dbase target's (database_input.h), without a file written.
#include "dbase/data_check.h"
#include "dbase/index_check.h"
#include "dbase/index_from_data.h"
#include "fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void requireSound(const dbase::IndexCheck& check) {
    for (const dbase::CheckFinding& finding : check.findings) {
        if (finding.severity == dbase::CheckFinding::FAULT) {
            std::fprintf(stderr, "a built index is not sound: %s\n", finding.message.c_str());
            std::abort();
        }
    }
}

// The expression the index header holds.
std::string headerExpression(std::span<const std::uint8_t> index) {
    std::string text;
    for (std::size_t i = 10; i < index.size() && i < 110 && index[i] != 0; ++i) {
        text.push_back(static_cast<char>(index[i]));
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_test::InputCursor input(data, size);
    const std::size_t dataLength = input.word() % 8192;
    const std::span<const std::uint8_t> dbf = input.take(dataLength);
    const std::span<const std::uint8_t> ndx = input.rest();

    const dbase::DataCheck dataCheck = dbase::checkDataFile(dbf);
    (void)dbase::checkIndexFile(ndx, dbf, dataCheck);

    if (!dataCheck.header || dataCheck.wholeRecords < dataCheck.header->recordCount ||
        dataCheck.header->recordLength < dataCheck.header->fieldsEnd) {
        return 0;
    }
    const std::string text = headerExpression(ndx);
    const auto parsed = dbase::KeyExpression::parse(text, *dataCheck.header);
    const auto* expression = std::get_if<dbase::KeyExpression>(&parsed);
    if (expression == nullptr) {
        return 0;
    }
    const std::optional<std::uint8_t> keyType = dbase::indexKeyType(*expression);
    if (!keyType) {
        return 0;
    }
    const auto built = dbase::indexFromData(*expression, text, *keyType, dbf, dataCheck);
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&built)) {
        requireSound(dbase::checkIndexFile(*bytes, dbf, dataCheck));
    }
    return 0;
}
