// Writes a starting corpus for each fuzz target into DIR/<target>/:
//
//   fuzz_seed_writer DIR
//
// Well-formed inputs let the fuzzers start from the layouts themselves
// rather than find the version word, the header and the block by chance.
#include "common/le_bytes.h"
#include "config_file/config_encode.h"
#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "j6cfg/config_text.h"
#include "tests/support/dbf_writer.h"
#include "tests/support/ndx_writer.h"
#include "tests/support/temp_dir.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Rows as export writes them; the first byte picks the format (0 CSV, 1
// JSON, 2 JSON lines), --truncate (4) and a --fields line (8).
std::vector<Bytes> importSeeds() {
    // The import target takes the format as this byte modulo 3, so 8 | 4 = 12 still gives 0, CSV,
    // with both option bits set. In that last text "long" does not fit A's width of 2, which gives
    // --truncate something to cut. The first text has a byte order mark, CRLF line ends, and a
    // quoted value with a comma and doubled quotes; the second leaves fields out and has a null.
    const std::pair<std::uint8_t, std::string> texts[] = {
        {0, "\xEF\xBB\xBFNAME,PRICE,OK,emp:nmbr,_deleted\r\nClaret,12.50,true,7,false\r\n"
            "\"a,\"\"b\"\"\",-0.5,,,true\r\n"},
        {1, "[\n{\"NAME\": \"Rioja\", \"PRICE\": 15.25, \"OK\": null},\n{\"PRICE\": -1}\n]"},
        {2, "{\"NAME\": \"x\", \"OK\": \"Y\"}\n\n{\"EMP:NMBR\": 12, \"_deleted\": true}\n"},
        {8 | 4, "A:C:2,B:N:6:2,C:L\nA,B,C\nlong,1.5,F\n"},
    };
    std::vector<Bytes> seeds;
    for (const auto& [choice, text] : texts) {
        // The parentheses matter: this is one byte of value choice, where braces would make two
        // bytes, 1 and choice.
        seeds.emplace_back(1, choice);
        seeds.back().insert(seeds.back().end(), text.begin(), text.end());
    }
    return seeds;
}

std::vector<Bytes> configSeeds() {
    std::vector<Bytes> seeds;
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    // The encoder writes straight into the new last element, so the empty seed has to be added
    // before the call.
    seeds.emplace_back();
    (void)confman::encodeConfiguration(image, seeds.back());

    // The second seed cuts the default menus to two and adds a banner of 3 lines by 20 columns,
    // with a text on its middle line alone, so that it has a part the first seed lacks.
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT, 3);
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH, 20);
    image.setBannerText(1, "A banner line");
    image.menus.resize(2);
    seeds.emplace_back();
    (void)confman::encodeConfiguration(image, seeds.back());
    return seeds;
}

// Texts for j6cfg load, without indentation so that they fit the inputs'
// length: the defaults with one menu, a banner with kept bytes, bad texts.
std::vector<Bytes> configTextSeeds() {
    // The text's bytes go in as they are, with no terminating NUL, because a fuzz input carries
    // its own length.
    const auto bytesOf = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    confman::ConfigImage image;
    confman::setDefaultConfiguration(image);
    image.menus.resize(1);
    std::vector<Bytes> seeds{bytesOf(j6cfg::configToJson(image).dump())};

    // The second text has no menus, so what it exercises is the banner and the codes of the
    // record.
    image.menus.clear();
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_HEIGHT, 2);
    le::putS16(image.record.bytes(), confman::record_layout::BANNER_WIDTH, 81);
    image.setBannerText(0, "A banner line");
    image.bannerLines[1][40] = 0xB0;
    // The low four bits are the named switches, all on here; the remaining 0xF000 has no names and
    // is written as a number under otherBits.
    le::put16(image.record.bytes(), confman::record_layout::IO_FLAGS, 0xF00F);
    le::put8(
        image.record.bytes(),
        layout::within(confman::record_layout::DISPLAY_WINDOW, confman::window_layout::FORE_COLOR),
        8);
    seeds.push_back(bytesOf(j6cfg::configToJson(image).dump(1)));
    // Valid JSON with the right version but nearly all fields missing, which leads the loader past
    // the syntax and into its checks of the fields.
    seeds.push_back(
        bytesOf(R"({"version": 8, "menus": [{"title": {"text": "x", "kept": "41"}}]})"));
    return seeds;
}

// The data file's length as a word, the data file, the index, an 8-byte text.
Bytes dbasePair(const Bytes& dbf, const Bytes& ndx, const std::string& text) {
    // The two bytes reserved here take the length, which tells a reader where the index starts: at
    // 2 plus that length. A data file over 65535 bytes would have its length cut by the cast, so
    // the plans must stay small.
    Bytes out(2);
    le::put16(out, 0, static_cast<std::uint16_t>(dbf.size()));
    out.insert(out.end(), dbf.begin(), dbf.end());
    out.insert(out.end(), ndx.begin(), ndx.end());
    std::string padded = text;
    // A shorter text is filled with NULs and a longer one is cut. exportSeeds relies on the text
    // being exactly the last eight bytes.
    padded.resize(8, '\0');
    out.insert(out.end(), padded.begin(), padded.end());
    return out;
}

std::vector<Bytes> dbaseSeeds() {
    using namespace test_support;
    DbfSpec plan;
    plan.fields = {{"NAME", 'C', 8, 0, 0}, {"PRICE", 'N', 6, 2, 0}, {"OK", 'L', 1, 0, 0}};
    std::vector<NdxEntry> names;
    std::vector<NdxEntry> prices;
    // The names run down from K97 (i = 0) to K20 (i = 11) while the record numbers run up from 1,
    // so the name index lists the records in reverse. All the numbers have two digits, so their
    // order as text is also their order as numbers.
    for (int i = 0; i < 12; ++i) {
        const std::string name = "K" + std::to_string(97 - i * 7);
        const std::string price = std::to_string(i * 3 - 9) + ".5";
        plan.records.push_back({name, price, i % 2 ? "T" : "n"});
        names.push_back({name, 0.0, static_cast<std::uint16_t>(i + 1), {}});
        prices.push_back({{}, i * 3 - 9 + 0.5, static_cast<std::uint16_t>(i + 1), {}});
    }
    const Bytes dbf = dbfImage(plan);

    // The key size is the field's width of 8 plus 2. At three keys to a node, twelve entries
    // cannot fit into one node, so the index has several to walk.
    NdxSpec byName;
    byName.keySize = 10;
    byName.keysPerNode = 3;
    ndxSort(names, byName.keySize, false);
    NdxSpec byPrice;
    byPrice.keySize = 10;
    byPrice.keysPerNode = 4;
    byPrice.numeric = true;
    byPrice.expression = "PRICE";
    ndxSort(prices, byPrice.keySize, true);
    // "K6" is the beginning of two of the keys, K62 and K69; the numeric index goes with an empty
    // text.
    return {dbasePair(dbf, ndxBuild(byName, names).bytes, "K6"),
            dbasePair(dbf, ndxBuild(byPrice, prices).bytes, "")};
}

// Expressions of every form understood, each over a record.
std::vector<Bytes> expressionSeeds() {
    using namespace test_support;
    // These fields must stay the same as the fixed header of the key_expression target, because
    // the seed carries only the record's bytes and no description of them.
    DbfSpec plan;
    plan.fields = {{"FIRST", 'C', 10},
                   {"LAST", 'C', 10},
                   {"EMP:NMBR", 'N', 6},
                   {"PRICE", 'N', 8, 2},
                   {"OK", 'L', 1}};
    const Bytes record = dbfRecord(plan, {"john", "Smith", "42", "-0.50", "T"});
    std::vector<Bytes> seeds;
    for (const char* expression :
         {"!(trim(first)) +' '+ !(trim(last))", "$(LAST,2,3)+\"x\"", "STR(PRICE,8,2)",
          "STR(EMP:NMBR,6)+LAST", "EMP:NMBR+PRICE", "PRICE"}) {
        // The target cuts its input at the first newline, so the expression ends there and the
        // record follows at once.
        const std::string line = std::string(expression) + "\n";
        Bytes seed(line.begin(), line.end());
        seed.insert(seed.end(), record.begin(), record.end());
        seeds.push_back(seed);
    }
    return seeds;
}

// The same files; the text's first byte picks the export options (bits 0-1
// the format, 2 --deleted, 3 --keep-blanks, 4-5 both for --info, 6 without
// the index, 7 --find with the rest of the text).
std::vector<Bytes> exportSeeds() {
    const std::vector<Bytes> files = dbaseSeeds();
    // The two pairs go in unchanged as well, so the result is 2 + 2 * 4 = 10 seeds.
    std::vector<Bytes> seeds = files;
    for (const Bytes& base : files) {
        // By the bits above, 0x80 is --find alone; 0x35 is format 1 with --deleted and both --info
        // bits; 0x06 is format 2 with --deleted; 0x41 is format 1 without the index.
        for (const char choice : {'\x80', '\x35', '\x06', '\x41'}) {
            Bytes seed = base;
            // The text is the last eight bytes, so size - 8 is its first byte. The 'K' after it is
            // the text to find when bit 7 is set; for the first pair it overwrites the '6' of
            // "K6".
            seed[seed.size() - 8] = static_cast<std::uint8_t>(choice);
            seed[seed.size() - 7] = 'K';
            seeds.push_back(seed);
        }
    }
    return seeds;
}

// Block offsets 20 to 690, then the shell's memory at segment 0x1000.
Bytes linkRequest(const std::string& name, const std::vector<std::string>& args) {
    // Subtracting FROM turns a block offset into an index of this buffer, which starts at offset
    // 20. Whatever is not set below stays zero.
    constexpr std::size_t FROM = 20;
    Bytes block(691 - FROM);
    block[38 - FROM] = static_cast<std::uint8_t>(args.size());
    // The name has 17 bytes, offsets 39 to 55, right before the first slot at 56; a longer name is
    // cut so that it cannot run into it.
    for (std::size_t i = 0; i < name.size() && i < 17; ++i) {
        block[39 - FROM + i] = static_cast<std::uint8_t>(name[i]);
    }
    Bytes memory;
    for (std::size_t n = 1; n <= args.size(); ++n) {
        // Slots are five bytes: offset word, segment word, type byte. Slot 1 is at 51 + 5 = 56,
        // and slot 127 at 686 ends exactly at 691, so args may hold at most 127 values.
        const std::size_t slot = 51 + 5 * n - FROM;
        // The offset is taken before the value is appended: A1, B22 and C333, each with its NUL,
        // start at 0, 3 and 7. The segment must be the one where the target lays the bytes after
        // the block.
        le::put16(block, slot, static_cast<std::uint16_t>(memory.size()));
        le::put16(block, slot + 2, 0x1000);
        block[slot + 4] = 4;
        memory.insert(memory.end(), args[n - 1].begin(), args[n - 1].end());
        memory.push_back(0);
    }
    block.insert(block.end(), memory.begin(), memory.end());
    return block;
}

std::vector<Bytes> linkSeeds() {
    return {linkRequest("open", {"F", "F"}), linkRequest("read", {"NAME", "price"}),
            linkRequest("findwine", {"A1", "B22", "C333"}), linkRequest("skip", {})};
}

std::vector<Bytes> scriptSeeds() {
    const char* lines[] = {
        "open STOCK STOCKX",
        "findwine \"Ch\" ab \"\\x41\\\\\"",
        "#0x03 int:5 long:-70000 real:1.5e3 kind5:\"x y\"",
        "!options 1",
        "; a comment",
    };
    std::vector<Bytes> seeds;
    for (const char* line : lines) {
        seeds.emplace_back(line, line + std::char_traits<char>::length(line));
    }
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: fuzz_seed_writer DIR\n", stderr);
        return 1;
    }
    // DIR need not exist, since the missing parents are created too. Within it only the
    // directories named below are emptied, including anything a fuzzer added to them; other
    // entries stay.
    const std::filesystem::path dir = argv[1];
    const std::pair<const char*, std::vector<Bytes>> corpora[] = {
        {"config_load", configSeeds()},   {"config_text", configTextSeeds()},
        {"dbase", dbaseSeeds()},          {"j6db_export", exportSeeds()},
        {"link_request", linkSeeds()},    {"script_line", scriptSeeds()},
        {"database_check", dbaseSeeds()}, {"key_expression", expressionSeeds()},
        {"j6db_import", importSeeds()},
    };
    for (const auto& [target, seeds] : corpora) {
        std::filesystem::remove_all(dir / target); // every run starts from the same corpus
        std::filesystem::create_directories(dir / target);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            // The first failed write ends the run with status 1 and leaves the corpora written so
            // far. Failures of the two directory calls above are thrown as exceptions instead.
            if (!test_support::writeFile(dir / target / ("seed" + std::to_string(i)), seeds[i])) {
                std::perror(target);
                return 1;
            }
        }
    }
    return 0;
}
