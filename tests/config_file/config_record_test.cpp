// The record, its sub-records and the menu records reach their fields at the
// offsets the file format gives, in little-endian order, and keep the text
// slot rules.
#include "config_file/config_image.h"
#include "config_file/config_record.h"
#include "config_file/menu_records.h"
#include "config_file/text_slot.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// Runs change on a record of FILL bytes and checks that it wrote exactly
// `expected` at `offset` and nothing else.
template <class Record>
void expectWritesExactly(const std::function<void(Record&)>& change, std::size_t offset,
                         const Bytes& expected, Record record) {
    const Bytes before(record.bytes().begin(), record.bytes().end());
    change(record);
    Bytes wanted = before;
    std::copy(expected.begin(), expected.end(),
              wanted.begin() + static_cast<std::ptrdiff_t>(offset));
    const Bytes after(record.bytes().begin(), record.bytes().end());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], wanted[i]) << "byte " << i;
    }
}

ConfigRecord filledRecord() {
    ConfigRecord record;
    std::fill(record.bytes().begin(), record.bytes().end(), FILL);
    return record;
}

struct RecordCase {
    const char* field;
    RecordField descriptor; // what the screens read and write through
    std::size_t offset;
    Bytes bytes;
    std::function<void(ConfigRecord&)> set;
};

// Writes a text through a field's descriptor, where no setter is needed.
std::function<void(ConfigRecord&)> putText(RecordField f, const char* text) {
    return [f, text](ConfigRecord& r) { field::putRecordText(r.bytes(), f, text); };
}

TEST(ConfigRecord, EachFieldLiesAtItsOffsetInLittleEndianOrder) {
    namespace L = record_layout;
    const std::vector<RecordCase> cases = {
        {"reserved1",
         L::RESERVED1,
         0,
         {0x34, 0x12},
         [](ConfigRecord& r) { r.setReserved1(0x1234); }},
        {"reserved2", L::RESERVED2, 2, {0xFF, 0xFF}, [](ConfigRecord& r) { r.setReserved2(-1); }},
        {"panelsForeColor",
         L::PANELS_FORE_COLOR,
         4,
         {0x0F},
         [](ConfigRecord& r) { r.setPanelsForeColor(15); }},
        {"panelsBackColor",
         L::PANELS_BACK_COLOR,
         5,
         {0x03},
         [](ConfigRecord& r) { r.setPanelsBackColor(3); }},
        {"panelsBorderForeColor",
         L::PANELS_BORDER_FORE_COLOR,
         6,
         {0x01},
         [](ConfigRecord& r) { r.setPanelsBorderForeColor(1); }},
        {"panelsBorderBackColor",
         L::PANELS_BORDER_BACK_COLOR,
         7,
         {0x02},
         [](ConfigRecord& r) { r.setPanelsBorderBackColor(2); }},
        {"reasoningScrollSize",
         L::REASONING_SCROLL_SIZE,
         8,
         {0xE7, 0x03},
         [](ConfigRecord& r) { r.setReasoningScrollSize(999); }},
        {"eventsScrollSize",
         L::EVENTS_SCROLL_SIZE,
         10,
         {0x01, 0x02},
         [](ConfigRecord& r) { r.setEventsScrollSize(0x0201); }},
        {"conclusionScrollSize",
         L::CONCLUSION_SCROLL_SIZE,
         12,
         {0x03, 0x04},
         [](ConfigRecord& r) { r.setConclusionScrollSize(0x0403); }},
        {"optionsScrollSize",
         L::OPTIONS_SCROLL_SIZE,
         14,
         {0x05, 0x06},
         [](ConfigRecord& r) { r.setOptionsScrollSize(0x0605); }},
        {"questionTextColors",
         L::QUESTION_TEXT_COLORS,
         16,
         {0x0C, 0x01},
         [](ConfigRecord& r) {
             r.setQuestionTextColors({12, 1});
         }},
        {"answerTextColors",
         L::ANSWER_TEXT_COLORS,
         18,
         {0x0B, 0x02},
         [](ConfigRecord& r) {
             r.setAnswerTextColors({11, 2});
         }},
        {"errorTextColors",
         L::ERROR_TEXT_COLORS,
         20,
         {0x0D, 0x03},
         [](ConfigRecord& r) {
             r.setErrorTextColors({13, 3});
         }},
        {"explanationTextColors",
         L::EXPLANATION_TEXT_COLORS,
         22,
         {0x07, 0x04},
         [](ConfigRecord& r) {
             r.setExplanationTextColors({7, 4});
         }},
        {"consultationColors",
         L::CONSULTATION_COLORS,
         24,
         {0x0E, 0x05},
         [](ConfigRecord& r) {
             r.setConsultationColors({14, 5});
         }},
        {"consultationScrollSize",
         L::CONSULTATION_SCROLL_SIZE,
         26,
         {0x32, 0x00},
         [](ConfigRecord& r) { r.setConsultationScrollSize(50); }},
        {"topLevelPrompt", L::TOP_LEVEL_PROMPT, 28, textBytes("J> "),
         [](ConfigRecord& r) { r.setTopLevelPrompt("J> "); }},
        {"consultationPrompt", L::CONSULTATION_PROMPT, 58, textBytes(">>"),
         [](ConfigRecord& r) { r.setConsultationPrompt(">>"); }},
        {"defaultPath", L::DEFAULT_PATH, 1860, textBytes("C:\\KB"),
         putText(L::DEFAULT_PATH, "C:\\KB")},
        {"initialKb", L::INITIAL_KB, 1923, textBytes("WINE.KB"), putText(L::INITIAL_KB, "WINE.KB")},
        {"startupCommand", L::STARTUP_COMMAND, 1986, textBytes("go"),
         putText(L::STARTUP_COMMAND, "go")},
        {"messageLine", L::MESSAGE_LINE, 2016, textBytes("F1 Help"),
         [](ConfigRecord& r) { r.setMessageLine("F1 Help"); }},
        {"interfaceMode",
         L::INTERFACE_MODE,
         2096,
         {0x02, 0x00},
         [](ConfigRecord& r) { r.setInterfaceMode(2); }},
        {"ioFlags", L::IO_FLAGS, 2098, {0x0B, 0xF0}, [](ConfigRecord& r) { r.setIoFlags(0xF00B); }},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.field);
        expectWritesExactly<ConfigRecord>(c.set, c.offset, c.bytes, filledRecord());
        EXPECT_EQ(c.descriptor.offset, c.offset);
        EXPECT_GE(c.descriptor.size, c.bytes.size());
    }
}

// A field of a window frame, relative to the start of its sub-record.
struct FrameCase {
    const char* field;
    std::size_t offset;
    Bytes bytes;
    std::function<void(const WindowFrame&)> set;
};

const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases = {
        {"foreColor", 0, {0x0F}, [](const WindowFrame& w) { w.setForeColor(15); }},
        {"backColor", 1, {0x01}, [](const WindowFrame& w) { w.setBackColor(1); }},
        {"borderForeColor", 2, {0x0E}, [](const WindowFrame& w) { w.setBorderForeColor(14); }},
        {"borderBackColor", 3, {0x04}, [](const WindowFrame& w) { w.setBorderBackColor(4); }},
        {"borderType", 4, {0x02, 0x00}, [](const WindowFrame& w) { w.setBorderType(2); }},
        {"startRow", 6, {0x17, 0x00}, [](const WindowFrame& w) { w.setStartRow(23); }},
        {"startColumn", 8, {0x4F, 0x00}, [](const WindowFrame& w) { w.setStartColumn(79); }},
        {"width", 10, {0x50, 0x00}, [](const WindowFrame& w) { w.setWidth(80); }},
        {"height", 12, {0x18, 0x00}, [](const WindowFrame& w) { w.setHeight(24); }},
        {"label top left", 14, textBytes("TL"),
         [](const WindowFrame& w) { w.setLabel(WindowLabel::TOP_LEFT, "TL"); }},
        {"label top right", 44, textBytes("TR"),
         [](const WindowFrame& w) { w.setLabel(WindowLabel::TOP_RIGHT, "TR"); }},
        {"label bottom left", 74, textBytes("BL"),
         [](const WindowFrame& w) { w.setLabel(WindowLabel::BOTTOM_LEFT, "BL"); }},
        {"label bottom right", 104, textBytes("BR"),
         [](const WindowFrame& w) { w.setLabel(WindowLabel::BOTTOM_RIGHT, "BR"); }},
        {"label top center", 134, textBytes("TC"),
         [](const WindowFrame& w) { w.setLabel(WindowLabel::TOP_CENTER, "TC"); }},
        {"label bottom center", 164, textBytes("BC"),
         [](const WindowFrame& w) { w.setLabel(WindowLabel::BOTTOM_CENTER, "BC"); }},
    };
    return cases;
}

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
        SCOPED_TRACE(base);
        for (const FrameCase& c : frameCases()) {
            SCOPED_TRACE(c.field);
            expectWritesExactly<ConfigRecord>([&](ConfigRecord& r) { c.set(r.window(id)); },
                                              base + c.offset, c.bytes, filledRecord());
        }
        expectWritesExactly<ConfigRecord>(
            [&](ConfigRecord& r) { r.window(id).setScrollBufferSize(0x0123); }, base + 194,
            {0x23, 0x01}, filledRecord());
    }
}

TEST(ConfigRecord, BannerSharesTheWindowFrameAtOffset1662) {
    for (const FrameCase& c : frameCases()) {
        SCOPED_TRACE(c.field);
        expectWritesExactly<ConfigRecord>([&](ConfigRecord& r) { c.set(r.banner()); },
                                          1662 + c.offset, c.bytes, filledRecord());
    }
    ConfigRecord record;
    record.bytes()[1674] = 3;  // height
    record.bytes()[1672] = 20; // width
    EXPECT_EQ(std::as_const(record).banner().height(), 3);
    EXPECT_EQ(std::as_const(record).banner().width(), 20);
}

TEST(ConfigRecord, MenuBoxFieldsLieAtTheirOffsets) {
    constexpr std::size_t BASE = 1460;
    const std::vector<
        std::tuple<const char*, std::size_t, Bytes, std::function<void(const MenuBoxSettings&)>>>
        cases = {
            {"foreColor", 0, {0x0F}, [](const MenuBoxSettings& m) { m.setForeColor(15); }},
            {"backColor", 1, {0x01}, [](const MenuBoxSettings& m) { m.setBackColor(1); }},
            {"borderForeColor",
             2,
             {0x0E},
             [](const MenuBoxSettings& m) { m.setBorderForeColor(14); }},
            {"borderBackColor",
             3,
             {0x05},
             [](const MenuBoxSettings& m) { m.setBorderBackColor(5); }},
            {"highlightColors",
             4,
             {0x00, 0x02},
             [](const MenuBoxSettings& m) {
                 m.setHighlightColors({0, 2});
             }},
            {"menuLineColors",
             6,
             {0x00, 0x07},
             [](const MenuBoxSettings& m) {
                 m.setMenuLineColors({0, 7});
             }},
            {"menuLineHighlightColors",
             8,
             {0x0F, 0x04},
             [](const MenuBoxSettings& m) {
                 m.setMenuLineHighlightColors({15, 4});
             }},
            {"borderType", 10, {0x03, 0x00}, [](const MenuBoxSettings& m) { m.setBorderType(3); }},
            {"startRow", 12, {0x01, 0x00}, [](const MenuBoxSettings& m) { m.setStartRow(1); }},
            {"startColumn",
             14,
             {0x09, 0x00},
             [](const MenuBoxSettings& m) { m.setStartColumn(9); }},
            {"width", 16, {0x1D, 0x00}, [](const MenuBoxSettings& m) { m.setWidth(29); }},
            {"height", 18, {0x12, 0x00}, [](const MenuBoxSettings& m) { m.setHeight(18); }},
            {"label top left", 20, textBytes("A"),
             [](const MenuBoxSettings& m) { m.setLabel(WindowLabel::TOP_LEFT, "A"); }},
            {"label bottom right", 110, textBytes("ESC"),
             [](const MenuBoxSettings& m) { m.setLabel(WindowLabel::BOTTOM_RIGHT, "ESC"); }},
            {"label bottom center", 170, textBytes("Z"),
             [](const MenuBoxSettings& m) { m.setLabel(WindowLabel::BOTTOM_CENTER, "Z"); }},
            {"scrollBufferSize",
             200,
             {0x10, 0x27},
             [](const MenuBoxSettings& m) { m.setScrollBufferSize(10000); }},
        };
    for (const auto& [field, offset, bytes, set] : cases) {
        SCOPED_TRACE(field);
        expectWritesExactly<ConfigRecord>([&](ConfigRecord& r) { set(r.menuBox()); }, BASE + offset,
                                          bytes, filledRecord());
    }
}

TEST(ConfigRecord, ViewsOfAConstRecordOnlyRead) {
    ConfigRecord record;
    record.window(WindowId::QUESTION).setHeight(8);
    record.window(WindowId::QUESTION).setLabel(WindowLabel::TOP_LEFT, "QUESTION");
    const ConfigRecord& constRecord = record;
    const ConstWindowSettings window = constRecord.window(WindowId::QUESTION);
    EXPECT_EQ(window.height(), 8);
    EXPECT_EQ(window.label(WindowLabel::TOP_LEFT), "QUESTION");
    // A writable window serves where a read-only frame is asked for (the banner too).
    const ConstWindowFrame frame = WindowFrame(record.window(WindowId::QUESTION));
    EXPECT_EQ(frame.height(), 8);
    const WindowFrame bannerFrame = record.banner();
    bannerFrame.setHeight(3);
    EXPECT_EQ(constRecord.banner().height(), 3);
}

template <class View>
concept CanSetHeight = requires(View view) {
    view.setHeight(std::int16_t{1});
};
static_assert(CanSetHeight<WindowSettings> && CanSetHeight<BannerSettings> &&
              CanSetHeight<MenuBoxSettings>);
static_assert(!CanSetHeight<ConstWindowSettings> && !CanSetHeight<ConstBannerSettings> &&
              !CanSetHeight<ConstMenuBoxSettings>);

struct SlotCase {
    const char* what;
    Bytes slot;       // before
    std::string text; // stored
    Bytes expected;   // after
    bool whole;       // the whole text fitted
};

TEST(TextSlot, StoringKeepsTheSlotRulesAndTheBytesAfterTheTerminator) {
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
    const Bytes terminated = {'a', 'b', 0, 'x', 'y'};
    const Bytes full = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(readRecordText(terminated), "ab");
    EXPECT_EQ(readRecordText(full), "abcd"); // a record slot never yields N characters
    EXPECT_EQ(readMenuText(terminated), "ab");
    EXPECT_EQ(readMenuText(full), "abcde");
    const Bytes cp437 = {0x11, 0xC4, 0xD9, 0};
    EXPECT_EQ(readMenuText(cp437), "\x11\xC4\xD9");
}

TEST(MenuRecords, FieldsLieAtTheirOffsets) {
    MenuTable menu;
    menu.setTitle("Cache");
    menu.setColumn(35);
    menu.setTitleWidth(7);
    menu.setAccelKey(-84);
    menu.setCarried1(26);
    menu.setCarried2(0x0102);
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
    expectedEntry[127] = 127;
    expectedEntry[129] = 3;
    EXPECT_EQ(Bytes(entry.bytes().begin(), entry.bytes().end()), expectedEntry);
    EXPECT_EQ(entry.promptType(), 2);
    EXPECT_EQ(entry.orderNumber(), 3);

    const CmdMenu inserted = CmdMenu::inserted();
    Bytes expectedInserted(131, 0);
    expectedInserted[30] = 1;
    EXPECT_EQ(Bytes(inserted.bytes().begin(), inserted.bytes().end()), expectedInserted);
}

TEST(MenuRecords, AFullTitleDoesNotRunIntoTheNextField) {
    Bytes bytes(46, 0);
    std::fill(bytes.begin() + 6, bytes.begin() + 36, 'T');
    bytes[36] = 'C'; // the column word right after the title
    const MenuTable menu(std::span<const std::uint8_t, 46>(bytes.data(), 46));
    EXPECT_EQ(menu.title(), std::string(30, 'T'));
    EXPECT_EQ(menu.column(), 'C');

    Bytes entryBytes(131, 0);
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
