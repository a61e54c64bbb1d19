// Any key expression over any record: the parser refuses or understands it,
// and a computed key is exactly as wide as the expression declares, never a
// fault or a deep recursion.
//
// Input: the expression up to the first newline, then the record's bytes
// (deletion mark first) over fixed fields FIRST C10, LAST C10, EMP:NMBR N6,
// PRICE N8.2 and OK L.
#include "dbase/key_expression.h"
#include "tests/support/dbf_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

const dbase::DbfHeader& sampleHeader() {
    static const dbase::DbfHeader header = [] {
        test_support::DbfSpec spec;
        spec.fields = {{"FIRST", 'C', 10},
                       {"LAST", 'C', 10},
                       {"EMP:NMBR", 'N', 6},
                       {"PRICE", 'N', 8, 2},
                       {"OK", 'L', 1}};
        return *dbase::readDbfHeader(test_support::dbfImage(spec));
    }();
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = std::min(input.find('\n'), input.size());
    const auto parsed = dbase::KeyExpression::parse(input.substr(0, newline), sampleHeader());
    const auto* expression = std::get_if<dbase::KeyExpression>(&parsed);
    if (expression == nullptr) {
        return 0;
    }
    const std::span<const std::uint8_t> record(data + std::min(newline + 1, size),
                                               size - std::min(newline + 1, size));
    const dbase::RecordKey key = expression->keyOf(record);
    if (!key.bytes.empty() && key.bytes.size() != expression->keySize() - 2) {
        std::fprintf(stderr, "a key of %zu bytes from an expression of key size %zu\n",
                     key.bytes.size(), expression->keySize());
        std::abort();
    }
    if (key.bytes.empty() && key.why.empty()) {
        std::abort();
    }
    return 0;
}
