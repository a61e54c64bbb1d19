/*
 * Looks through a configuration image for settings that would display badly or be lost on saving,
 * and returns advice without changing anything. A Checker lives for one call: run goes through the
 * colours, the windows, the menu box, the banner and the menus in a fixed order, and each check
 * appends to one shared list of findings. The checks read the raw record through layout offsets,
 * so they see stored values even when these make no sense. bannerLayoutFits holds the rule for the
 * banner's place apart from the checker, and droppedTextFindings filters the full result down to
 * the banner text a save would drop.
 */
#include "config_file/layout_check.h"

#include "common/le_bytes.h"
#include "config_file/choice_list.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/menu_choices.h"
#include "config_file/menu_record_layout.h"
#include "config_file/screen_choices.h"
#include "config_file/screen_model.h"
#include "config_file/text_slot.h"

#include <map>
#include <span>

namespace confman {

namespace {

using layout::RecordField;
using layout::within;
using Bytes = std::span<const std::uint8_t>;
using Kind = LayoutFindingKind;

// Pairs a window's place in the record with the name that findings about it begin with.
struct NamedWindow {
    const char* name;
    RecordField where;
};

constexpr NamedWindow WINDOWS[] = {
    {"displayWindow", record_layout::DISPLAY_WINDOW},
    {"questionWindow", record_layout::QUESTION_WINDOW},
    {"answerWindow", record_layout::ANSWER_WINDOW},
    {"fileBox", record_layout::FILE_BOX},
    {"promptBox", record_layout::PROMPT_BOX},
    {"editBox", record_layout::EDIT_BOX},
    {"confirmationBox", record_layout::CONFIRMATION_BOX},
};

// A window's place and size, wide enough that sums of words do not overflow.
struct Placement {
    // In sums of long long, even two words of 32767 add up without wrapping to a negative number
    // that would pass the edge checks.
    long long row, column, width, height;
};

// The four fields are parameters because windows and the menu box keep them at offsets of their
// own; where is the part of the record they are counted from.
Placement placementAt(Bytes record, RecordField where, RecordField startRow,
                      RecordField startColumn, RecordField width, RecordField height) {
    return {le::getS16(record, within(where, startRow)),
            le::getS16(record, within(where, startColumn)),
            le::getS16(record, within(where, width)), le::getS16(record, within(where, height))};
}

Placement windowPlacement(Bytes record, RecordField where) {
    namespace w = window_layout;
    return placementAt(record, where, w::START_ROW, w::START_COLUMN, w::WIDTH, w::HEIGHT);
}

// Falls back to the number when the list has no name for the colour, so the advice is never left
// with a gap.
std::string colorName(int color) {
    const std::string_view name = choiceName(foreColorList, color);
    return name.empty() ? std::to_string(color) : std::string(name);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Keeps a reference to the image and a view of its record, so it must not outlive the image.
class Checker {
  public:
    explicit Checker(const ConfigImage& image) : image_(image), record_(image.record.bytes()) {}

    // Findings come out in the order of these calls. It is meant to be called once, as the list is
    // moved out at the end.
    std::vector<LayoutFinding> run() {
        checkColorPairs();
        for (const NamedWindow& window : WINDOWS) {
            checkWindow(window);
        }
        checkMenuBox();
        checkBanner();
        checkBannerText();
        checkMenus();
        // findings_ is a member, so a plain return would copy it.
        return std::move(findings_);
    }

  private:
    void checkBannerText() {
        namespace w = window_layout;
        const RecordField banner = record_layout::BANNER;
        const long long height = le::getS16(record_, within(banner, w::HEIGHT));
        const long long width = le::getS16(record_, within(banner, w::WIDTH));
        const std::string size = std::to_string(height) + " x " + std::to_string(width);
        for (std::size_t line = 0; line < BANNER_LINE_COUNT; ++line) {
            const std::string text = image_.bannerText(line);
            // An empty line has nothing to lose, so a banner of size zero without text gives no
            // finding.
            if (text.empty()) {
                continue;
            }
            // Made signed to compare with height, which may be stored as a negative number;
            // against an unsigned line number it would turn into a huge one.
            const auto number = static_cast<long long>(line);
            const std::string field = "bannerLines[" + std::to_string(line) + "]";
            if (number >= height) {
                add(Kind::BANNER_TEXT_DROPPED, field,
                    quoted(text) + " lies below the banner's stored height x width " + size +
                        ": it will not be saved");
            } else if (static_cast<long long>(text.size()) > width) {
                // A negative width counts as 0, and the whole text is reported. Converted directly
                // it would become a huge start position, for which substr throws. The test above
                // makes sure the start lies inside the text.
                add(Kind::BANNER_TEXT_DROPPED, field,
                    quoted(text.substr(static_cast<std::size_t>(std::max(width, 0LL)))) +
                        " lies past the banner's stored height x width " + size +
                        ": it will not be saved");
            }
        }
    }

    void add(Kind kind, std::string field, std::string advice) {
        findings_.push_back({kind, std::move(field), std::move(advice)});
    }

    // The finding is filed under name, which for two separate colour fields is that of the
    // foreground.
    void sameColors(const std::string& name, std::uint8_t fore, std::uint8_t back,
                    const char* what) {
        // Compares just the low four bits, the 16 text colours: 0x0C and 0x4C both count as colour
        // 12.
        if ((fore & 0x0F) == (back & 0x0F)) {
            add(Kind::SAME_COLORS, name,
                std::string("foreground and background are both ") + colorName(fore & 0x0F) + ": " +
                    what + " will not show");
        }
    }

    void samePair(const std::string& name, RecordField pair, const char* what) {
        sameColors(name, le::get8(record_, foregroundOf(pair)),
                   le::get8(record_, backgroundOf(pair)), what);
    }

    void checkColorPairs() {
        namespace r = record_layout;
        // The panels keep foreground and background in two separate fields, so they cannot go
        // through samePair, which expects both in one.
        sameColors("panelsForeColor", le::get8(record_, r::PANELS_FORE_COLOR),
                   le::get8(record_, r::PANELS_BACK_COLOR), "the panels' text");
        sameColors("panelsBorderForeColor", le::get8(record_, r::PANELS_BORDER_FORE_COLOR),
                   le::get8(record_, r::PANELS_BORDER_BACK_COLOR), "the panels' borders");
        samePair("questionTextColors", r::QUESTION_TEXT_COLORS, "question text");
        samePair("answerTextColors", r::ANSWER_TEXT_COLORS, "answer text");
        samePair("errorTextColors", r::ERROR_TEXT_COLORS, "error text");
        samePair("explanationTextColors", r::EXPLANATION_TEXT_COLORS, "explanation text");
        samePair("consultationColors", r::CONSULTATION_COLORS, "the consultation window's text");
    }

    // labels must already be counted from the start of the record; LABEL_FIELDS are offsets inside
    // that block.
    bool hasLabel(RecordField labels) const {
        for (const RecordField label : LABEL_FIELDS) {
            if (!readRecordText(record_, layout::within(labels, label)).empty()) {
                return true;
            }
        }
        return false;
    }

    // The frame colours of a window: the text, and the border where it shows
    // (line characters, or labels on a solid border).
    void windowColors(const std::string& name, RecordField where, RecordField fore,
                      RecordField back, RecordField borderFore, RecordField borderBack,
                      RecordField borderType, RecordField labels) {
        sameColors(name + ".foreColor", le::get8(record_, within(where, fore)),
                   le::get8(record_, within(where, back)), "its text");
        // BORDER_NONE or a value that is none of the known types leaves borderShows false, so the
        // border colours are then not compared.
        const std::int16_t type = le::getS16(record_, within(where, borderType));
        const bool borderShows = type == BORDER_SINGLE || type == BORDER_DOUBLE ||
                                 (type == BORDER_SOLID && hasLabel(within(where, labels)));
        if (borderShows) {
            sameColors(name + ".borderForeColor", le::get8(record_, within(where, borderFore)),
                       le::get8(record_, within(where, borderBack)), "its border");
        }
    }

    // The three tests are independent, so one window can give up to three findings.
    void pastEdge(const std::string& name, const Placement& p, const std::string& what) {
        if (p.row < 0 || p.column < 0) {
            add(Kind::PAST_SCREEN_EDGE, name,
                what + " starts off the screen at row " + std::to_string(p.row) + ", column " +
                    std::to_string(p.column));
        }
        // The sum is the first row below the window, so 25 is still allowed: row 17 with height 8
        // ends on row 24. Row 18 with height 8 gives 26 and is reported.
        if (p.row + p.height > SCREEN_ROWS) {
            add(Kind::PAST_SCREEN_EDGE, name,
                what + " runs past the bottom of the screen: startRow " + std::to_string(p.row) +
                    " + height " + std::to_string(p.height) + " = " +
                    std::to_string(p.row + p.height) + ", more than 25");
        }
        // The same rule across: column 40 with width 40 gives 80 and ends on column 79, the last
        // one.
        if (p.column + p.width > SCREEN_COLUMNS) {
            add(Kind::PAST_SCREEN_EDGE, name,
                what + " runs past the right edge of the screen: startColumn " +
                    std::to_string(p.column) + " + width " + std::to_string(p.width) + " = " +
                    std::to_string(p.column + p.width) + ", more than 80");
        }
    }

    void checkWindow(const NamedWindow& window) {
        namespace w = window_layout;
        const std::string name = window.name;
        windowColors(name, window.where, w::FORE_COLOR, w::BACK_COLOR, w::BORDER_FORE_COLOR,
                     w::BORDER_BACK_COLOR, w::BORDER_TYPE, w::LABELS);
        pastEdge(name, windowPlacement(record_, window.where), "the window");
    }

    void checkMenuBox() {
        namespace mb = menu_box_layout;
        const RecordField box = record_layout::MENU_BOX;
        windowColors("menuBox", box, mb::FORE_COLOR, mb::BACK_COLOR, mb::BORDER_FORE_COLOR,
                     mb::BORDER_BACK_COLOR, mb::BORDER_TYPE, mb::LABELS);
        samePair("menuBox.highlightColors", within(box, mb::HIGHLIGHT_COLORS),
                 "the highlighted entry");
        samePair("menuBox.menuLineColors", within(box, mb::MENU_LINE_COLORS), "the menu line");
        samePair("menuBox.menuLineHighlightColors", within(box, mb::MENU_LINE_HIGHLIGHT_COLORS),
                 "the highlighted title");
        // Each pull-down opens at its title's column, the box's size below the menu line.
        Placement p =
            placementAt(record_, box, mb::START_ROW, mb::START_COLUMN, mb::WIDTH, mb::HEIGHT);
        // Column and width are passed as 0, so pastEdge can complain about rows alone; the columns
        // depend on the menu and are checked in the loop below.
        if (p.row < 0 || p.row + p.height > SCREEN_ROWS) {
            pastEdge("menuBox", {p.row, 0, 0, p.height}, "the pull-down box");
        }
        for (std::size_t i = 0; i < image_.menus.size(); ++i) {
            // The menu's own column replaces the box's stored start column, which plays no part in
            // this check. A menu at column 46 with a box 29 wide reaches 75 and fits; a width of
            // 35 would reach 81 and be reported.
            p.column = le::getS16(image_.menus[i].header.bytes(), menu_table_layout::COLUMN);
            // A negative column is passed over here, because checkTitle reports it for the same
            // menu.
            if (p.column >= 0 && p.column + p.width > SCREEN_COLUMNS) {
                add(Kind::PAST_SCREEN_EDGE, menuName(i),
                    "its pull-down runs past the right edge of the screen: column " +
                        std::to_string(p.column) + " + menuBox.width " + std::to_string(p.width) +
                        " = " + std::to_string(p.column + p.width) + ", more than 80");
            }
        }
    }

    void checkBanner() {
        namespace w = window_layout;
        const RecordField banner = record_layout::BANNER;
        windowColors("banner", banner, w::FORE_COLOR, w::BACK_COLOR, w::BORDER_FORE_COLOR,
                     w::BORDER_BACK_COLOR, w::BORDER_TYPE, w::LABELS);
        const Placement p = windowPlacement(record_, banner);
        // All zeros means that there is no banner, the state of a new configuration, and must not
        // be reported as a misfit.
        const bool none = p.row == 0 && p.column == 0 && p.width == 0 && p.height == 0;
        const int borderType = le::getS16(record_, within(banner, w::BORDER_TYPE));
        if (!none &&
            !bannerLayoutFits(borderType, static_cast<int>(p.row), static_cast<int>(p.column),
                              static_cast<int>(p.width), static_cast<int>(p.height))) {
            add(Kind::BANNER_DOES_NOT_FIT, "banner",
                "startRow " + std::to_string(p.row) + ", startColumn " + std::to_string(p.column) +
                    ", height " + std::to_string(p.height) + ", width " + std::to_string(p.width) +
                    " does not fit: it must leave row 24 free and hold one text line and column; "
                    "the banner layout screen resets it to zeros");
        }
    }

    // The number in the name counts from 0, like the index into image_.menus.
    static std::string menuName(std::size_t menu) { return "menus[" + std::to_string(menu) + "]"; }
    static std::string entryName(std::size_t menu, std::size_t entry) {
        return menuName(menu) + ".entries[" + std::to_string(entry) + "]";
    }

    struct Title {
        std::string text;
        // Both ends belong to the title, which is why the overlap test in checkTitle uses <= on
        // both sides.
        long long first, last; // columns of the menu line
    };

    // One pass over the menus. titles collects the menus already seen, so each pair is compared
    // once, and keyOwners remembers the first user of each key over all menus and entries
    // together.
    void checkMenus() {
        std::vector<Title> titles;
        std::map<std::int16_t, std::string> keyOwners;
        const auto checkKey = [&](std::int16_t key, const std::string& field) {
            // 0 stands for no key, and any number of menus and entries may have it.
            if (key == 0) {
                return;
            }
            // emplace does not replace an existing owner, so a third use of a key is again
            // reported against the first.
            const auto [owner, isNew] = keyOwners.emplace(key, field);
            if (!isNew) {
                const std::string_view name = choiceName(accelKeyList, key);
                add(Kind::SAME_ACCELERATOR, field + ".accelKey",
                    (name.empty() ? std::to_string(key) : quoted(std::string(name))) +
                        " is also the key of " + owner->second);
            }
        };
        for (std::size_t i = 0; i < image_.menus.size(); ++i) {
            const Menu& menu = image_.menus[i];
            const Bytes header = menu.header.bytes();
            const std::string name = menuName(i);
            const std::string text = readMenuText(header, menu_table_layout::TITLE);
            // A menu without a title is reported but not skipped: its column, its key and its
            // entries are still checked.
            if (text.empty()) {
                add(Kind::MENU_WITHOUT_TITLE, name + ".title",
                    "the menu has no title: nothing on the menu line opens it");
            }
            const long long column = le::getS16(header, menu_table_layout::COLUMN);
            // A title takes two columns more than its text: "Execution" at column 0 has 9 letters
            // and covers columns 0 to 10, which makes 11. The title width stored in the header is
            // not consulted.
            const Title title{text, column, column + static_cast<long long>(text.size()) + 1};
            // Has to come before the push_back, or the title would be found to overlap itself.
            checkTitle(name, title, titles);
            titles.push_back(title);
            // The menu's key is entered before those of its entries, so an entry that repeats it
            // is the one reported.
            checkKey(le::getS16(header, menu_table_layout::ACCEL_KEY), name);
            for (std::size_t j = 0; j < menu.entries.size(); ++j) {
                const Bytes entry = menu.entries[j].bytes();
                const std::string entryField = entryName(i, j);
                if (readMenuText(entry, cmd_menu_layout::COMMAND).empty()) {
                    add(Kind::ENTRY_WITHOUT_COMMAND, entryField + ".command",
                        "the entry has no command: choosing it runs nothing");
                }
                checkKey(le::getS16(entry, cmd_menu_layout::ACCEL_KEY), entryField);
            }
        }
    }

    static std::string columns(const Title& t) {
        return "columns " + std::to_string(t.first) + "-" + std::to_string(t.last);
    }

    void checkTitle(const std::string& name, const Title& title,
                    const std::vector<Title>& earlier) {
        // last is itself a column of the title, so 79 is still allowed and 80 is not.
        if (title.first < 0 || title.last >= SCREEN_COLUMNS) {
            add(Kind::TITLE_PAST_LINE_END, name + ".column",
                "the title " + quoted(title.text) + " takes " + columns(title) +
                    " of the menu line, past column 79");
        }
        // k serves as the menu's number too, because checkMenus adds a title for every menu, empty
        // ones included.
        for (std::size_t k = 0; k < earlier.size(); ++k) {
            const Title& other = earlier[k];
            // Two ranges meet when each starts no later than the other ends: 0-10 and 10-20 share
            // column 10 and are reported, 0-10 and 11-20 are not.
            if (title.first <= other.last && other.first <= title.last) {
                add(Kind::TITLES_OVERLAP, name + ".column",
                    "the title " + quoted(title.text) + " (" + columns(title) + ") covers " +
                        menuName(k) + "'s " + quoted(other.text) + " (" + columns(other) + ")");
            }
        }
    }

    const ConfigImage& image_;
    // A view into image_'s record, not a copy.
    Bytes record_;
    std::vector<LayoutFinding> findings_;
};

} // namespace

bool bannerLayoutFits(int borderType, int startRow, int startColumn, int width, int height) {
    // A border takes one line on each side, two in each direction. Any type other than BORDER_NONE
    // counts as a border, unknown values included.
    const long long frame = borderType != BORDER_NONE ? 2 : 0;
    // With a border the smallest banner is 3 high and 5 wide, without one 1 high and 3 wide. The
    // start row plus the height may reach 24, so row 20 with height 4 ends on row 23 and leaves
    // row 24 free. The sums are widened first because the int arguments may be of any size.
    return height > frame && width > frame + 2 &&
           static_cast<long long>(startRow) + height <= SCREEN_ROWS - 1 &&
           static_cast<long long>(startColumn) + width <= SCREEN_COLUMNS && startRow >= 0 &&
           startColumn >= 0;
}

// Each call makes a new Checker, so no findings carry over from an earlier one.
std::vector<LayoutFinding> checkLayout(const ConfigImage& image) {
    return Checker(image).run();
}

// Runs the complete check and keeps one kind of finding, in the order checkLayout gave them.
std::vector<LayoutFinding> droppedTextFindings(const ConfigImage& image) {
    std::vector<LayoutFinding> dropped;
    for (LayoutFinding& finding : checkLayout(image)) {
        if (finding.kind == LayoutFindingKind::BANNER_TEXT_DROPPED) {
            // The list being walked is a temporary of this loop, so its strings can be moved out
            // instead of copied.
            dropped.push_back(std::move(finding));
        }
    }
    return dropped;
}

} // namespace confman
