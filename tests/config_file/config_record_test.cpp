// The record, its sub-records and the menu records reach their fields at the
// offsets the file format gives, in little-endian order, and keep the text
// slot rules.
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record.h"
#include "config_file/menu_records.h"
#include "config_file/text_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace confman;

using Bytes = std::vector<std::uint8_t>;

// Filler that no setter below writes, so every changed byte shows.
constexpr std::uint8_t FILL = 0xAA;

// Bytes of a text followed by its NUL.
Bytes textBytes(const std::string& text) {
    // The terminator belongs to the expected bytes, so a text case also checks that the writer
    // ended its text: "J> " gives 4A 3E 20 00, and a missing NUL would show up as FILL in the
    // fourth byte.
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Runs change on a record of FILL bytes and checks that it wrote exactly
// `expected` at `offset` and nothing else.
template <class Record>
void expectWritesExactly(const std::function<void(Record&)>& change, std::size_t offset,
                         const Bytes& expected, Record record) {
    // The record comes by value and its bytes are copied out before the change runs, so no case
    // can disturb another one.
    const Bytes before(record.bytes().begin(), record.bytes().end());
    change(record);
    // The wanted image is the old record with only the expected bytes laid over it. Comparing the
    // whole record then catches a wrong value and a stray write alike. The copy has no bounds
    // check: offset plus expected.size() must stay within the record.
    Bytes wanted = before;
    std::copy(expected.begin(), expected.end(),
              wanted.begin() + static_cast<std::ptrdiff_t>(offset));
    const Bytes after(record.bytes().begin(), record.bytes().end());
    // ASSERT leaves only this helper, at the first differing byte. The calling loop goes on with
    // its next case, so one run can report several wrong fields.
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], wanted[i]) << "byte " << i;
    }
}

// The filler is not zero because zeros are often part of what must be written. With a scroll size
// of 50, bytes 32 00, a writer that stored only the low byte would still pass on a zeroed record,
// but here it leaves AA behind.
ConfigRecord filledRecord() {
    ConfigRecord record;
    std::fill(record.bytes().begin(), record.bytes().end(), FILL);
    return record;
}

// Writes a value through a field's descriptor, as the screens and the
// defaults do.
using Change = std::function<void(ConfigRecord&)>;
// The closures capture by value, since they are stored in case tables and run long after the call
// that made them has returned.
Change putByte(RecordField f, std::uint8_t value) {
    return [f, value](ConfigRecord& r) { le::put8(r.bytes(), f, value); };
}
// The value is signed, as in the reserved2 case, where -1 must come out as FF FF.
Change putWord(RecordField f, std::int16_t value) {
    return [f, value](ConfigRecord& r) { le::putS16(r.bytes(), f, value); };
}
// Flag words need the unsigned form: 0xF00B is 61451, beyond the 32767 that putWord's parameter
// can hold.
Change putBits(RecordField f, std::uint16_t value) {
    return [f, value](ConfigRecord& r) { le::put16(r.bytes(), f, value); };
}
// A colour pair is one two-byte field with the foreground first. putColors(f, 12, 1) must give 0C
// 01, so swapped halves would fail the comparison.
Change putColors(RecordField f, std::uint8_t fore, std::uint8_t back) {
    return [f, fore, back](ConfigRecord& r) {
        le::put8(r.bytes(), foregroundOf(f), fore);
        le::put8(r.bytes(), backgroundOf(f), back);
    };
}
// Only the pointer is captured, so the text must outlive the Change. The tables pass string
// literals, which last for the whole program. The result of writeRecordText is dropped here; the
// TextSlot tests check it.
Change putText(RecordField f, const char* text) {
    return [f, text](ConfigRecord& r) { writeRecordText(r.bytes(), f, text); };
}

// The offset is a plain number beside the descriptor on purpose. If both came from the layout
// constants, a wrong constant would move the write and the expectation together and the test would
// still pass.
struct RecordCase {
    const char* field;
    RecordField descriptor; // what the screens read and write through
    std::size_t offset;
    Bytes bytes;
    Change set;
};

// Each case is checked twice: by where its write lands in a filled record, and by the offset the
// descriptor itself states.
TEST(ConfigRecord, EachFieldLiesAtItsOffsetInLittleEndianOrder) {
    namespace L = record_layout;
    // Many word values have two different bytes so that the order shows: 0x1234 must be stored as
    // 34 12, and a big-endian write would give 12 34.
    const std::vector<RecordCase> cases = {
        {"reserved1", L::RESERVED1, 0, {0x34, 0x12}, putWord(L::RESERVED1, 0x1234)},
        {"reserved2", L::RESERVED2, 2, {0xFF, 0xFF}, putWord(L::RESERVED2, -1)},
        {"panelsForeColor", L::PANELS_FORE_COLOR, 4, {0x0F}, putByte(L::PANELS_FORE_COLOR, 15)},
        {"panelsBackColor", L::PANELS_BACK_COLOR, 5, {0x03}, putByte(L::PANELS_BACK_COLOR, 3)},
        {"panelsBorderForeColor",
         L::PANELS_BORDER_FORE_COLOR,
         6,
         {0x01},
         putByte(L::PANELS_BORDER_FORE_COLOR, 1)},
        {"panelsBorderBackColor",
         L::PANELS_BORDER_BACK_COLOR,
         7,
         {0x02},
         putByte(L::PANELS_BORDER_BACK_COLOR, 2)},
        {"reasoningScrollSize",
         L::REASONING_SCROLL_SIZE,
         8,
         {0xE7, 0x03},
         putWord(L::REASONING_SCROLL_SIZE, 999)},
        {"eventsScrollSize",
         L::EVENTS_SCROLL_SIZE,
         10,
         {0x01, 0x02},
         putWord(L::EVENTS_SCROLL_SIZE, 0x0201)},
        {"conclusionScrollSize",
         L::CONCLUSION_SCROLL_SIZE,
         12,
         {0x03, 0x04},
         putWord(L::CONCLUSION_SCROLL_SIZE, 0x0403)},
        {"optionsScrollSize",
         L::OPTIONS_SCROLL_SIZE,
         14,
         {0x05, 0x06},
         putWord(L::OPTIONS_SCROLL_SIZE, 0x0605)},
        {"questionTextColors",
         L::QUESTION_TEXT_COLORS,
         16,
         {0x0C, 0x01},
         putColors(L::QUESTION_TEXT_COLORS, 12, 1)},
        {"answerTextColors",
         L::ANSWER_TEXT_COLORS,
         18,
         {0x0B, 0x02},
         putColors(L::ANSWER_TEXT_COLORS, 11, 2)},
        {"errorTextColors",
         L::ERROR_TEXT_COLORS,
         20,
         {0x0D, 0x03},
         putColors(L::ERROR_TEXT_COLORS, 13, 3)},
        {"explanationTextColors",
         L::EXPLANATION_TEXT_COLORS,
         22,
         {0x07, 0x04},
         putColors(L::EXPLANATION_TEXT_COLORS, 7, 4)},
        {"consultationColors",
         L::CONSULTATION_COLORS,
         24,
         {0x0E, 0x05},
         putColors(L::CONSULTATION_COLORS, 14, 5)},
        {"consultationScrollSize",
         L::CONSULTATION_SCROLL_SIZE,
         26,
         {0x32, 0x00},
         putWord(L::CONSULTATION_SCROLL_SIZE, 50)},
        {"topLevelPrompt", L::TOP_LEVEL_PROMPT, 28, textBytes("J> "),
         putText(L::TOP_LEVEL_PROMPT, "J> ")},
        {"consultationPrompt", L::CONSULTATION_PROMPT, 58, textBytes(">>"),
         putText(L::CONSULTATION_PROMPT, ">>")},
        {"defaultPath", L::DEFAULT_PATH, 1860, textBytes("C:\\KB"),
         putText(L::DEFAULT_PATH, "C:\\KB")},
        {"initialKb", L::INITIAL_KB, 1923, textBytes("WINE.KB"), putText(L::INITIAL_KB, "WINE.KB")},
        {"startupCommand", L::STARTUP_COMMAND, 1986, textBytes("go"),
         putText(L::STARTUP_COMMAND, "go")},
        {"messageLine", L::MESSAGE_LINE, 2016, textBytes("F1 Help"),
         putText(L::MESSAGE_LINE, "F1 Help")},
        {"interfaceMode", L::INTERFACE_MODE, 2096, {0x02, 0x00}, putWord(L::INTERFACE_MODE, 2)},
        {"ioFlags", L::IO_FLAGS, 2098, {0x0B, 0xF0}, putBits(L::IO_FLAGS, 0xF00B)},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.field);
        expectWritesExactly<ConfigRecord>(c.set, c.offset, c.bytes, filledRecord());
        EXPECT_EQ(c.descriptor.offset, c.offset);
        // The size is only a lower bound because a text case lists just its own characters and the
        // NUL, which is less than the slot: "J> " takes 4 bytes, while the next prompt starts 30
        // bytes further on.
        EXPECT_GE(c.descriptor.size, c.bytes.size());
    }
}

// A field of a window frame, relative to the start of its sub-record, and a
// write of it given the sub-record's place in the record.
struct FrameCase {
    // The setter still lacks its place in the record. The same table can thus run against each
    // window and the banner, with the caller supplying the sub-record.
    const char* field;
    std::size_t offset;
    Bytes bytes;
    std::function<Change(RecordField part)> set;
};

// Fixes the writer, the field and the value, and leaves the sub-record open. When it is supplied,
// layout::within moves the field there: the start row, 6 within a frame, lands at 94 for the
// window at 88. A literal text decays to a pointer here, so it has to outlive the table.
template <class Put, class Value>
std::function<Change(RecordField)> inPart(Put put, RecordField f, Value value) {
    return [put, f, value](RecordField part) { return put(layout::within(part, f), value); };
}

// Labels are nested two deep, so the move happens twice: first the label within the label block,
// here, then the result within the window, in inPart. Top right is 30 into a block that starts at
// 14, hence 44 in the frame.
RecordField label(RecordField labels, RecordField which) {
    return layout::within(labels, which);
}

// The table is built on the first call and shared by reference afterwards. Its offsets count from
// the start of the frame. The six labels follow each other in steps of 30 from 14, so the last one
// ends at 194.
const std::vector<FrameCase>& frameCases() {
    namespace w = window_layout;
    namespace l = labels_layout;
    static const std::vector<FrameCase> cases = {
        {"foreColor", 0, {0x0F}, inPart(putByte, w::FORE_COLOR, 15)},
        {"backColor", 1, {0x01}, inPart(putByte, w::BACK_COLOR, 1)},
        {"borderForeColor", 2, {0x0E}, inPart(putByte, w::BORDER_FORE_COLOR, 14)},
        {"borderBackColor", 3, {0x04}, inPart(putByte, w::BORDER_BACK_COLOR, 4)},
        {"borderType", 4, {0x02, 0x00}, inPart(putWord, w::BORDER_TYPE, 2)},
        {"startRow", 6, {0x17, 0x00}, inPart(putWord, w::START_ROW, 23)},
        {"startColumn", 8, {0x4F, 0x00}, inPart(putWord, w::START_COLUMN, 79)},
        {"width", 10, {0x50, 0x00}, inPart(putWord, w::WIDTH, 80)},
        {"height", 12, {0x18, 0x00}, inPart(putWord, w::HEIGHT, 24)},
        {"label top left", 14, textBytes("TL"),
         inPart(putText, label(w::LABELS, l::TOP_LEFT), "TL")},
        {"label top right", 44, textBytes("TR"),
         inPart(putText, label(w::LABELS, l::TOP_RIGHT), "TR")},
        {"label bottom left", 74, textBytes("BL"),
         inPart(putText, label(w::LABELS, l::BOTTOM_LEFT), "BL")},
        {"label bottom right", 104, textBytes("BR"),
         inPart(putText, label(w::LABELS, l::BOTTOM_RIGHT), "BR")},
        {"label top center", 134, textBytes("TC"),
         inPart(putText, label(w::LABELS, l::TOP_CENTER), "TC")},
        {"label bottom center", 164, textBytes("BC"),
         inPart(putText, label(w::LABELS, l::BOTTOM_CENTER), "BC")},
    };
    return cases;
}

// The bases are 196 apart: a frame of 194 bytes plus the scroll word. From 88 the seventh window
// starts at 88 + 6 * 196 = 1264 and ends at 1460, where the menu box begins.
TEST(ConfigRecord, EachWindowInstanceLiesAtItsOffset) {
    const std::vector<std::pair<WindowId, std::size_t>> instances = {
        {WindowId::DISPLAY, 88},
        {WindowId::QUESTION, 284},
        {WindowId::ANSWER, 480},
        {WindowId::FILE_BOX, 676},
        {WindowId::PROMPT_BOX, 872},
        {WindowId::EDIT_BOX, 1068},
        {WindowId::CONFIRMATION_BOX, 1264},
    };
    for (const auto& [id, base] : instances) {
        // The traces stack, so a failure names the window by its base and then the field. Without
        // them a bare byte number would not tell which of the nested cases broke.
        SCOPED_TRACE(base);
        for (const FrameCase& c : frameCases()) {
            SCOPED_TRACE(c.field);
            expectWritesExactly<ConfigRecord>(c.set(windowField(id)), base + c.offset, c.bytes,
                                              filledRecord());
        }
        // The scroll word is tested apart because frameCases also serves the banner test, which
        // checks the frame alone. For the last window it lies at 1264 + 194 = 1458, right before
        // the menu box.
        expectWritesExactly<ConfigRecord>(
            putWord(layout::within(windowField(id), window_layout::SCROLL_BUFFER_SIZE), 0x0123),
            base + 194, {0x23, 0x01}, filledRecord());
    }
}

TEST(ConfigRecord, BannerSharesTheWindowFrameAtOffset1662) {
    for (const FrameCase& c : frameCases()) {
        SCOPED_TRACE(c.field);
        expectWritesExactly<ConfigRecord>(c.set(record_layout::BANNER), 1662 + c.offset, c.bytes,
                                          filledRecord());
    }
    // This checks the reading side, with the banner's own descriptors, which count from the start
    // of the record: 1662 + 12 for the height and 1662 + 10 for the width. Only the low bytes are
    // set, so the expected values also need the high bytes of a fresh record to be zero.
    ConfigRecord record;
    record.bytes()[1674] = 3;  // height
    record.bytes()[1672] = 20; // width
    EXPECT_EQ(le::getS16(record.bytes(), record_layout::BANNER_HEIGHT), 3);
    EXPECT_EQ(le::getS16(record.bytes(), record_layout::BANNER_WIDTH), 20);
}

// The menu box cannot use frameCases. Three more colour pairs at 4 to 9 push the border type from
// 4 to 10, the labels from 14 to 20 and the scroll word from 194 to 200.
TEST(ConfigRecord, MenuBoxFieldsLieAtTheirOffsets) {
    // A number again, while the writes go through record_layout::MENU_BOX, so a misplaced
    // sub-record shows.
    constexpr std::size_t BASE = 1460;
    namespace m = menu_box_layout;
    namespace l = labels_layout;
    const auto at = [](RecordField f) { return layout::within(record_layout::MENU_BOX, f); };
    const std::vector<std::tuple<const char*, std::size_t, Bytes, Change>> cases = {
        {"foreColor", 0, {0x0F}, putByte(at(m::FORE_COLOR), 15)},
        {"backColor", 1, {0x01}, putByte(at(m::BACK_COLOR), 1)},
        {"borderForeColor", 2, {0x0E}, putByte(at(m::BORDER_FORE_COLOR), 14)},
        {"borderBackColor", 3, {0x05}, putByte(at(m::BORDER_BACK_COLOR), 5)},
        {"highlightColors", 4, {0x00, 0x02}, putColors(at(m::HIGHLIGHT_COLORS), 0, 2)},
        {"menuLineColors", 6, {0x00, 0x07}, putColors(at(m::MENU_LINE_COLORS), 0, 7)},
        {"menuLineHighlightColors",
         8,
         {0x0F, 0x04},
         putColors(at(m::MENU_LINE_HIGHLIGHT_COLORS), 15, 4)},
        {"borderType", 10, {0x03, 0x00}, putWord(at(m::BORDER_TYPE), 3)},
        {"startRow", 12, {0x01, 0x00}, putWord(at(m::START_ROW), 1)},
        {"startColumn", 14, {0x09, 0x00}, putWord(at(m::START_COLUMN), 9)},
        {"width", 16, {0x1D, 0x00}, putWord(at(m::WIDTH), 29)},
        {"height", 18, {0x12, 0x00}, putWord(at(m::HEIGHT), 18)},
        {"label top left", 20, textBytes("A"), putText(at(label(m::LABELS, l::TOP_LEFT)), "A")},
        {"label bottom right", 110, textBytes("ESC"),
         putText(at(label(m::LABELS, l::BOTTOM_RIGHT)), "ESC")},
        {"label bottom center", 170, textBytes("Z"),
         putText(at(label(m::LABELS, l::BOTTOM_CENTER)), "Z")},
        {"scrollBufferSize", 200, {0x10, 0x27}, putWord(at(m::SCROLL_BUFFER_SIZE), 10000)},
    };
    for (const auto& [field, offset, bytes, set] : cases) {
        SCOPED_TRACE(field);
        expectWritesExactly<ConfigRecord>(set, BASE + offset, bytes, filledRecord());
    }
}

// The slot starts out full of old bytes, so the expected result shows both what was stored and
// what had to be left alone.
struct SlotCase {
    const char* what;
    Bytes slot;       // before
    std::string text; // stored
    Bytes expected;   // after
    bool whole;       // the whole text fitted
};

TEST(TextSlot, StoringKeepsTheSlotRulesAndTheBytesAfterTheTerminator) {
    // A record slot of N bytes holds at most N - 1 characters, as the last byte is kept for the
    // NUL. In five bytes "abcd" fits, while "abcdef" is cut to the same content and reported as
    // not whole. A text with a NUL inside counts as whole although only the part before it is
    // stored.
    const std::vector<SlotCase> recordCases = {
        {"short", {9, 9, 9, 9, 9}, "ab", {'a', 'b', 0, 9, 9}, true},
        {"empty", {9, 9, 9, 9, 9}, "", {0, 9, 9, 9, 9}, true},
        {"longest", {9, 9, 9, 9, 9}, "abcd", {'a', 'b', 'c', 'd', 0}, true},
        {"too long is cut", {9, 9, 9, 9, 9}, "abcdef", {'a', 'b', 'c', 'd', 0}, false},
        {"ends at a NUL", {9, 9, 9, 9, 9}, std::string("a\0b", 3), {'a', 0, 9, 9, 9}, true},
    };
    for (const SlotCase& c : recordCases) {
        SCOPED_TRACE(c.what);
        Bytes slot = c.slot;
        EXPECT_EQ(writeRecordText(slot, c.text), c.whole);
        EXPECT_EQ(slot, c.expected);
    }
    // A menu slot may use all its bytes and then has no terminator: "abcde" fills five bytes and
    // is whole. Only a sixth character makes the result false.
    const std::vector<SlotCase> menuCases = {
        {"short", {9, 9, 9, 9, 9}, "ab", {'a', 'b', 0, 9, 9}, true},
        {"full, without terminator", {9, 9, 9, 9, 9}, "abcde", {'a', 'b', 'c', 'd', 'e'}, true},
        {"too long is cut", {9, 9, 9, 9, 9}, "abcdefg", {'a', 'b', 'c', 'd', 'e'}, false},
    };
    for (const SlotCase& c : menuCases) {
        SCOPED_TRACE(c.what);
        Bytes slot = c.slot;
        EXPECT_EQ(writeMenuText(slot, c.text), c.whole);
        EXPECT_EQ(slot, c.expected);
    }
}

TEST(TextSlot, ReadingStopsAtTheTerminatorOrTheSlotLimit) {
    // The same five bytes read differently by slot kind, to match the writers: the record reader
    // gives up the last byte even if it is not a NUL, and the menu reader takes it.
    const Bytes terminated = {'a', 'b', 0, 'x', 'y'};
    const Bytes full = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(readRecordText(terminated), "ab");
    EXPECT_EQ(readRecordText(full), "abcd"); // a record slot never yields N characters
    EXPECT_EQ(readMenuText(terminated), "ab");
    EXPECT_EQ(readMenuText(full), "abcde");
    // Bytes above 0x7F must come back unchanged, with no conversion of the character set.
    const Bytes cp437 = {0x11, 0xC4, 0xD9, 0};
    EXPECT_EQ(readMenuText(cp437), "\x11\xC4\xD9");
}

TEST(MenuRecords, FieldsLieAtTheirOffsets) {
    // The carried words have no setter: they only pass through.
    std::array<std::uint8_t, MenuTable::SIZE> loaded{};
    le::putS16(loaded, menu_table_layout::CARRIED1, 26);
    le::putS16(loaded, menu_table_layout::CARRIED2, 0x0102);
    MenuTable menu(loaded);
    menu.setTitle("Cache");
    menu.setColumn(35);
    menu.setTitleWidth(7);
    menu.setAccelKey(-84);
    // The whole header is compared, so the setters must also leave the two carried words as
    // loaded, and bytes 0 to 5 as zero.
    Bytes expectedMenu(46, 0);
    const std::string title = "Cache";
    std::copy(title.begin(), title.end(), expectedMenu.begin() + 6);
    expectedMenu[36] = 35;
    expectedMenu[38] = 7;
    expectedMenu[40] = 0xAC; // -84
    expectedMenu[41] = 0xFF;
    expectedMenu[42] = 26;
    expectedMenu[44] = 0x02;
    expectedMenu[45] = 0x01;
    EXPECT_EQ(Bytes(menu.bytes().begin(), menu.bytes().end()), expectedMenu);

    CmdMenu entry;
    entry.setTitle("log");
    entry.setPromptType(prompt_type::PROMPT_BOX);
    entry.setPrompt("FILE");
    entry.setCommand("log");
    entry.setAccelKey(127);
    entry.setOrderNumber(3);
    Bytes expectedEntry(131, 0);
    const auto put = [&](std::size_t at, const std::string& text) {
        std::copy(text.begin(), text.end(),
                  expectedEntry.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, "log");
    expectedEntry[30] = 2;
    put(32, "FILE");
    put(97, "log");
    // Offset and value are equal by chance: the key word lies at 127, and 127 is also the code for
    // ALT-0.
    expectedEntry[127] = 127;
    expectedEntry[129] = 3;
    EXPECT_EQ(Bytes(entry.bytes().begin(), entry.bytes().end()), expectedEntry);
    EXPECT_EQ(entry.promptType(), 2);
    EXPECT_EQ(entry.orderNumber(), 3);

    // A newly inserted entry is blank except for prompt type 1, "No prompt"; a zero there would
    // match no type in the prompt type list.
    const CmdMenu inserted = CmdMenu::inserted();
    Bytes expectedInserted(131, 0);
    expectedInserted[30] = 1;
    EXPECT_EQ(Bytes(inserted.bytes().begin(), inserted.bytes().end()), expectedInserted);
}

TEST(MenuRecords, AFullTitleDoesNotRunIntoTheNextField) {
    Bytes bytes(46, 0);
    std::fill(bytes.begin() + 6, bytes.begin() + 36, 'T');
    bytes[36] = 'C'; // the column word right after the title
    // The span has a fixed extent, so the vector must hold exactly 46 bytes; a different size is
    // undefined behaviour, not an error.
    const MenuTable menu(std::span<const std::uint8_t, 46>(bytes.data(), 46));
    EXPECT_EQ(menu.title(), std::string(30, 'T'));
    EXPECT_EQ(menu.column(), 'C');

    Bytes entryBytes(131, 0);
    // Prompt and command are both full and adjacent, with different letters. A reader that looked
    // only for a NUL would run from the P bytes into the K bytes and on to the X.
    std::fill(entryBytes.begin() + 32, entryBytes.begin() + 97, 'P');
    std::fill(entryBytes.begin() + 97, entryBytes.begin() + 127, 'K');
    entryBytes[127] = 'X';
    const CmdMenu entry(std::span<const std::uint8_t, 131>(entryBytes.data(), 131));
    EXPECT_EQ(entry.prompt(), std::string(65, 'P'));
    EXPECT_EQ(entry.command(), std::string(30, 'K'));
}

TEST(ConfigImage, BannerLinesHold80CharactersAndRefuseLinesOutsideTheTable) {
    ConfigImage image;
    image.bannerLines[2].fill(0x55);
    // A line takes 80 characters and a NUL at index 80, so 90 characters are cut and the result is
    // false.
    EXPECT_FALSE(image.setBannerText(2, std::string(90, 'b')));
    EXPECT_EQ(image.bannerText(2), std::string(80, 'b'));
    EXPECT_EQ(image.bannerLines[2][80], 0);
    EXPECT_TRUE(image.setBannerText(2, "hi"));
    EXPECT_EQ(image.bannerLines[2][2], 0);
    EXPECT_EQ(image.bannerLines[2][3], 'b'); // bytes after the terminator are kept
    EXPECT_FALSE(image.setBannerText(25, "x"));
    EXPECT_EQ(image.bannerText(25), "");
}

} // namespace
