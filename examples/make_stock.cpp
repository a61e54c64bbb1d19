// Writes the sample database STOCK.DBF with its index STOCKX.NDX (on NAME)
// into the directory given, with the fixture writers of the tests:
//
//   make_stock_example DIR
//
// The data file ends with end marks up to the next 1024-byte boundary, as
// dbaux leaves it after "close", and the index carries no stale bytes, so
// trying the sample by hand leaves both files as they were.
#include "tests/support/database_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    using namespace test_support;
    if (argc != 2) {
        std::fputs("usage: make_stock_example DIR\n", stderr);
        return 1;
    }
    const std::string dir = argv[1];

    DbfSpec stock;
    stock.fields = {
        {"NAME", 'C', 20, 0, 0},
        {"PRICE", 'N', 8, 2, 0},
        {"INSTOCK", 'L', 1, 0, 0},
        {"REGION", 'C', 12, 0, 0},
    };
    stock.records = {
        {"Claret Reserve", "12.50", "T", "Bordeaux"}, {"Burgundy", "24.00", "F", "Bourgogne"},
        {"Chablis", "18.75", "y", "Bourgogne"},       {"Merlot", "9.99", "n", ""},
        {"Rioja", "15.25", "?", "La Rioja"},
    };
    stock.date = {6, 15, 87}; // month, day, year less 1900: 15 June 1987
    const std::size_t end = DBF_HEADER_SIZE + stock.records.size() * dbfRecordLength(stock);
    stock.trailer = std::string(1024 - end % 1024, '\x1A');

    NdxSpec index;  // on the first field, NAME
    index.seed = 0; // no stale bytes

    if (!writeIndexedDatabase(stock, dir + "/STOCK.DBF", dir + "/STOCKX.NDX", index)) {
        std::fprintf(stderr, "make_stock_example: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
