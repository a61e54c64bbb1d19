/*
 * Renders a configuration image as a picture of the shell's screen. drawScreen paints the menu
 * line, the message line and the three windows, then at most one overlay on top; since every part
 * simply overwrites cells, the order of the calls decides what stays visible. The helpers at the
 * top decode the record's bytes into canvas windows and colours, and the canvas functions do the
 * clipping, so sizes and positions are passed on unchecked. overlaysOf, overlayName and
 * findOverlay list the overlays of an image and translate between them and their names.
 */
#include "config_file/screen_model.h"

#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/menu_record_layout.h"
#include "config_file/screen_canvas.h"
#include "config_file/text_slot.h"

#include <charconv>
#include <span>

namespace confman {

namespace {

using canvas::Area;
using canvas::Colors;
using layout::RecordField;
using layout::within;

using Bytes = std::span<const std::uint8_t>;

Colors colorsAt(Bytes bytes, RecordField fore, RecordField back) {
    return canvas::shown(le::get8(bytes, fore), le::get8(bytes, back));
}

// A colour pair field: foreground, then background.
Colors pairAt(Bytes bytes, RecordField pair) {
    return canvas::shown(le::get8(bytes, foregroundOf(pair)), le::get8(bytes, backgroundOf(pair)));
}

// The texts are in the order of LABEL_FIELDS, and drawWindow picks them by index, so that order
// must match the one given at canvas::Window::labels. Each label field is relative to the label
// block, which within moves to its place in the record.
std::array<std::string, LABEL_COUNT> labelsAt(Bytes bytes, RecordField labels) {
    std::array<std::string, LABEL_COUNT> texts;
    for (std::size_t i = 0; i < LABEL_COUNT; ++i) {
        texts[i] = readRecordText(bytes, layout::within(labels, LABEL_FIELDS[i]));
    }
    return texts;
}

// A window, a box or the banner: laid out as the window frame at `where`.
canvas::Window windowAt(Bytes record, RecordField where) {
    namespace w = window_layout;
    // The sizes and positions are signed words and may be negative or far too large. They are kept
    // as stored, because the canvas needs the real extent to tell what was cut.
    canvas::Window window;
    window.inside = colorsAt(record, within(where, w::FORE_COLOR), within(where, w::BACK_COLOR));
    window.border =
        colorsAt(record, within(where, w::BORDER_FORE_COLOR), within(where, w::BORDER_BACK_COLOR));
    window.borderType = le::getS16(record, within(where, w::BORDER_TYPE));
    window.area = Area{le::getS16(record, within(where, w::START_ROW)),
                       le::getS16(record, within(where, w::START_COLUMN)),
                       le::getS16(record, within(where, w::HEIGHT)),
                       le::getS16(record, within(where, w::WIDTH))};
    window.labels = labelsAt(record, within(where, w::LABELS));
    return window;
}

// The menu box settings: the look of every pull-down.
canvas::Window menuBoxWindow(Bytes record) {
    namespace mb = menu_box_layout;
    // The menu box has a layout of its own, so windowAt cannot read it. drawPullDown replaces the
    // column and may lower the height of the window returned here.
    const RecordField box = record_layout::MENU_BOX;
    canvas::Window window;
    window.inside = colorsAt(record, within(box, mb::FORE_COLOR), within(box, mb::BACK_COLOR));
    window.border =
        colorsAt(record, within(box, mb::BORDER_FORE_COLOR), within(box, mb::BORDER_BACK_COLOR));
    window.borderType = le::getS16(record, within(box, mb::BORDER_TYPE));
    window.area = Area{le::getS16(record, within(box, mb::START_ROW)),
                       le::getS16(record, within(box, mb::START_COLUMN)),
                       le::getS16(record, within(box, mb::HEIGHT)),
                       le::getS16(record, within(box, mb::WIDTH))};
    window.labels = labelsAt(record, within(box, mb::LABELS));
    return window;
}

Colors menuBoxPair(Bytes record, RecordField pair) {
    return pairAt(record, within(record_layout::MENU_BOX, pair));
}

// Counts from 0, like the field names; overlayName counts the same menus from 1, so menus[2] here
// is menu-3 there.
std::string menuName(std::size_t index) {
    return "menus[" + std::to_string(index) + "]";
}

std::string entryName(std::size_t menu, std::size_t entry) {
    return menuName(menu) + ".entries[" + std::to_string(entry) + "]";
}

struct TitlePlace {
    std::string text;
    int column;
};

TitlePlace titleOf(const Menu& menu) {
    return {readMenuText(menu.header.bytes(), menu_table_layout::TITLE),
            le::getS16(menu.header.bytes(), menu_table_layout::COLUMN)};
}

// The menu line: its colours across row 0, and each title as a blank, its
// text and a blank at its column; the open menu's title in the highlight
// colours.
void drawMenuLine(ScreenPicture& picture, const ConfigImage& image,
                  std::optional<std::size_t> openMenu) {
    const Bytes record = image.record.bytes();
    const Colors line = menuBoxPair(record, menu_box_layout::MENU_LINE_COLORS);
    const Colors highlight = menuBoxPair(record, menu_box_layout::MENU_LINE_HIGHLIGHT_COLORS);
    const Area lineArea{0, 0, 1, SCREEN_COLUMNS};
    canvas::fill(picture, lineArea, ' ', line);
    picture.addRect(canvas::onScreen("menuLine", lineArea));
    for (std::size_t i = 0; i < image.menus.size(); ++i) {
        const TitlePlace title = titleOf(image.menus[i]);
        // An empty optional never equals an index, so without an open menu every title gets the
        // plain line colours.
        const Colors colors = openMenu == i ? highlight : line;
        // The two extra columns are the blanks around the text: a title "File" at column 10
        // colours columns 10 to 15 and has its letters in 11 to 14. A title that overlaps an
        // earlier one covers it.
        const Area area{0, title.column, 1, static_cast<int>(title.text.size()) + 2};
        canvas::fill(picture, area, ' ', colors);
        canvas::write(picture, 0, title.column + 1, title.text, colors);
        picture.addRect(canvas::onScreen(menuName(i) + ".title", area));
    }
}

// The message line: its text from column 0 in the menu line's colours.
void drawMessageLine(ScreenPicture& picture, Bytes record) {
    const Colors colors = menuBoxPair(record, menu_box_layout::MENU_LINE_COLORS);
    const Area area{SCREEN_ROWS - 1, 0, 1, SCREEN_COLUMNS};
    canvas::fill(picture, area, ' ', colors);
    canvas::write(picture, area.row, 0, readRecordText(record, record_layout::MESSAGE_LINE),
                  colors);
    picture.addRect(canvas::onScreen("messageLine", area));
}

// A pull-down: the menu box's look at the box's row and the title's column,
// as tall as its entries and the two frame rows (never taller than the box's
// height), its first entry in the highlight colours.
void drawPullDown(ScreenPicture& picture, const ConfigImage& image, std::size_t index) {
    // The index must be below the number of menus; drawScreen checks that before it calls.
    const Bytes record = image.record.bytes();
    const Menu& menu = image.menus[index];
    canvas::Window box = menuBoxWindow(record);
    box.area.column = titleOf(menu).column;
    // With 3 entries the wanted height is 5. A box height of 10 gives 5 rows, whereas a box height
    // of 4 stays 4 and leaves room for only the first two entries. The two frame rows are counted
    // even when the box has no border.
    const long long wanted = static_cast<long long>(menu.entries.size()) + 2;
    box.area.height = static_cast<int>(std::min<long long>(wanted, box.area.height));
    canvas::drawWindow(picture, box, "menuBox");

    const Colors highlight = menuBoxPair(record, menu_box_layout::HIGHLIGHT_COLORS);
    const int innerWidth = box.area.width - 2;
    const int rows = box.area.height - 2;
    // Only entries that fit get a rectangle, so findRect returns null for the title of an entry
    // below the box's last inner row. A box height of 2 or less, negative ones included, makes
    // rows zero or negative and the loop does not run.
    for (int i = 0; i < rows && static_cast<std::size_t>(i) < menu.entries.size(); ++i) {
        const auto entry = static_cast<std::size_t>(i);
        const Colors colors = i == 0 ? highlight : box.inside;
        const Area line{box.area.row + 1 + i, box.area.column + 1, 1, innerWidth};
        // The whole inner width is filled before the text is written, so the highlight reaches
        // across the row and not just under the title.
        canvas::fill(picture, line, ' ', colors);
        canvas::write(picture, line.row, line.column,
                      readMenuText(menu.entries[entry].bytes(), cmd_menu_layout::TITLE), colors,
                      innerWidth);
        picture.addRect(canvas::onScreen(entryName(index, entry) + ".title", line));
    }
}

// The prompt of the first menu entry that opens this kind of box, as a
// sample of what the box shows.
std::string samplePrompt(const ConfigImage& image, std::int16_t promptType) {
    // Menus and entries are searched in file order and the first match wins. Without a match the
    // result is empty, and the box is drawn without a prompt.
    for (const Menu& menu : image.menus) {
        for (const CmdMenu& entry : menu.entries) {
            if (le::getS16(entry.bytes(), cmd_menu_layout::PROMPT_TYPE) == promptType) {
                return readMenuText(entry.bytes(), cmd_menu_layout::PROMPT);
            }
        }
    }
    return {};
}

void drawPopUpBox(ScreenPicture& picture, const ConfigImage& image, RecordField where,
                  const char* name, std::int16_t promptType) {
    const canvas::Window box = windowAt(image.record.bytes(), where);
    canvas::drawWindow(picture, box, name);
    // A height above 2 means there is at least one row between the frame rows. The text keeps one
    // blank column inside the frame on each side, hence column + 2 and width - 4; a box narrower
    // than 4 yields a negative limit, which write treats as 0.
    if (box.area.height > 2) {
        canvas::write(picture, box.area.row + 1, box.area.column + 2,
                      samplePrompt(image, promptType), box.inside, box.area.width - 4);
    }
}

// The banner window, and its text lines where the banner text screen offers
// them: inside the border, one blank column on each side.
void drawBanner(ScreenPicture& picture, const ConfigImage& image) {
    const canvas::Window banner = windowAt(image.record.bytes(), record_layout::BANNER);
    canvas::drawWindow(picture, banner, "banner");
    // Counts both border rows, or both border columns, so frame / 2 is the offset on one side. A
    // bordered banner of 10 by 60 has 8 lines of 56 characters starting at row + 1, column + 2;
    // without a border it has 10 lines of 58 starting at row + 0, column + 1.
    const int frame = banner.borderType != BORDER_NONE ? 2 : 0;
    const int lines = banner.area.height - frame;
    const int width = banner.area.width - frame - 2;
    for (int i = 0; i < lines && static_cast<std::size_t>(i) < BANNER_LINE_COUNT; ++i) {
        canvas::write(picture, banner.area.row + frame / 2 + i, banner.area.column + frame / 2 + 1,
                      image.bannerText(static_cast<std::size_t>(i)), banner.inside, width);
    }
}

// The consultation window's colours as sample lines inside the application
// display window: each prompt followed by what the user types (answer
// text), then a question, an error and an explanation line.
void drawConsultation(ScreenPicture& picture, const ConfigImage& image) {
    namespace r = record_layout;
    const Bytes record = image.record.bytes();
    const canvas::Window display = windowAt(record, r::DISPLAY_WINDOW);
    // The area inside the display window's outer ring, so the frame and labels drawn earlier by
    // drawScreen stay visible. If nothing is left inside, no consultationColors rectangle is
    // recorded either.
    const Area area{display.area.row + 1, display.area.column + 1, display.area.height - 2,
                    display.area.width - 2};
    if (area.height <= 0 || area.width <= 0) {
        return;
    }
    const Colors window = pairAt(record, r::CONSULTATION_COLORS);
    canvas::fill(picture, area, ' ', window);
    picture.addRect(canvas::onScreen("consultationColors", area));

    struct Piece {
        std::string text;
        Colors colors;
    };
    const Colors answer = pairAt(record, r::ANSWER_TEXT_COLORS);
    // Each inner list is one screen row, and its pieces follow one another without a gap, so any
    // space between a prompt and the answer must come from the prompt text itself.
    const std::vector<std::vector<Piece>> lines{
        {{readRecordText(record, r::TOP_LEVEL_PROMPT), window}, {"go", answer}},
        {{"Question text", pairAt(record, r::QUESTION_TEXT_COLORS)}},
        {{readRecordText(record, r::CONSULTATION_PROMPT), window}, {"Answer text", answer}},
        {{"Error text", pairAt(record, r::ERROR_TEXT_COLORS)}},
        {{"Explanation text", pairAt(record, r::EXPLANATION_TEXT_COLORS)}},
    };
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < area.height; ++i) {
        const int row = area.row + static_cast<int>(i);
        int column = area.column;
        for (const Piece& piece : lines[i]) {
            // What is left of the row after the pieces before it. With the area at column 1 and 78
            // wide, a prompt of 12 characters moves column to 13 and leaves 1 + 78 - 13 = 66. A
            // prompt longer than the row makes room negative, and the answer is not drawn.
            const int room = area.column + area.width - column;
            canvas::write(picture, row, column, piece.text, piece.colors, room);
            column += static_cast<int>(piece.text.size());
        }
    }
}

// Indexed by the numeric value of OverlayKind, so the four box kinds must stay the first
// enumerators and in this order.
constexpr const char* BOX_NAMES[] = {"file-box", "prompt-box", "edit-box", "confirmation-box"};

} // namespace

// The switch has no default, which lets compilers warn when a new kind lacks a name; the empty
// string at the end is reached only by a value outside the enumeration.
std::string overlayName(const Overlay& overlay) {
    switch (overlay.kind) {
    case OverlayKind::FILE_BOX:
    case OverlayKind::PROMPT_BOX:
    case OverlayKind::EDIT_BOX:
    case OverlayKind::CONFIRMATION_BOX:
        return BOX_NAMES[static_cast<int>(overlay.kind)];
    case OverlayKind::MENU:
        return "menu-" + std::to_string(overlay.menuIndex + 1);
    case OverlayKind::BANNER:
        return "banner";
    case OverlayKind::CONSULTATION:
        return "consultation";
    }
    return {};
}

std::vector<Overlay> overlaysOf(const ConfigImage& image) {
    std::vector<Overlay> overlays{{OverlayKind::FILE_BOX},
                                  {OverlayKind::PROMPT_BOX},
                                  {OverlayKind::EDIT_BOX},
                                  {OverlayKind::CONFIRMATION_BOX}};
    for (std::size_t i = 0; i < image.menus.size(); ++i) {
        overlays.push_back({OverlayKind::MENU, i});
    }
    overlays.push_back({OverlayKind::BANNER});
    overlays.push_back({OverlayKind::CONSULTATION});
    return overlays;
}

// Accepts exactly the names that overlayName gives for this image's overlays. Menu names are
// parsed as numbers; the others are compared with the generated names, so those spellings are kept
// in one place.
std::optional<Overlay> findOverlay(const ConfigImage& image, std::string_view name) {
    constexpr std::string_view MENU_PREFIX = "menu-";
    if (name.starts_with(MENU_PREFIX)) {
        const std::string_view digits = name.substr(MENU_PREFIX.size());
        std::size_t number = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The number must use up all the characters, fit its type and have no leading zero:
        // "menu-3" gives index 2 if there are at least three menus, while "menu-", "menu-3x" and
        // "menu-03" give nothing. Refusing a first digit of 0 also rules out number 0, for which
        // number - 1 would wrap around.
        if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty() ||
            digits[0] == '0' || number > image.menus.size()) {
            return std::nullopt;
        }
        return Overlay{OverlayKind::MENU, number - 1};
    }
    for (const Overlay& overlay : overlaysOf(image)) {
        if (overlay.kind != OverlayKind::MENU && overlayName(overlay) == name) {
            return overlay;
        }
    }
    return std::nullopt;
}

// Searches backwards because later rectangles lie on top. The pointer refers into the picture's
// own vector, so a later addRect may invalidate it; it is null when no rectangle has the name.
const ScreenRect* ScreenPicture::findRect(std::string_view name) const {
    for (auto it = rects_.rbegin(); it != rects_.rend(); ++it) {
        if (it->name == name) {
            return &*it;
        }
    }
    return nullptr;
}

ScreenPicture drawScreen(const ConfigImage& image, std::optional<Overlay> overlay) {
    namespace r = record_layout;
    ScreenPicture picture;
    const Bytes record = image.record.bytes();
    // Settled before anything is drawn, because the menu line needs it to highlight the open
    // title. A menu index the image does not have leaves it empty, and the result is then the
    // plain base screen.
    std::optional<std::size_t> openMenu;
    if (overlay && overlay->kind == OverlayKind::MENU && overlay->menuIndex < image.menus.size()) {
        openMenu = overlay->menuIndex;
    }
    drawMenuLine(picture, image, openMenu);
    drawMessageLine(picture, record);
    // Where these windows overlap, the question window covers the display window and the answer
    // window covers both.
    canvas::drawWindow(picture, windowAt(record, r::DISPLAY_WINDOW), "displayWindow");
    canvas::drawWindow(picture, windowAt(record, r::QUESTION_WINDOW), "questionWindow");
    canvas::drawWindow(picture, windowAt(record, r::ANSWER_WINDOW), "answerWindow");
    if (!overlay) {
        return picture;
    }
    switch (overlay->kind) {
    case OverlayKind::FILE_BOX:
        drawPopUpBox(picture, image, r::FILE_BOX, "fileBox", prompt_type::FILE_BOX);
        break;
    case OverlayKind::PROMPT_BOX:
        drawPopUpBox(picture, image, r::PROMPT_BOX, "promptBox", prompt_type::PROMPT_BOX);
        break;
    case OverlayKind::EDIT_BOX:
        drawPopUpBox(picture, image, r::EDIT_BOX, "editBox", prompt_type::EDIT_BOX);
        break;
    case OverlayKind::CONFIRMATION_BOX:
        drawPopUpBox(picture, image, r::CONFIRMATION_BOX, "confirmationBox",
                     prompt_type::CONFIRM_BOX);
        break;
    case OverlayKind::MENU:
        if (openMenu) {
            drawPullDown(picture, image, *openMenu);
        }
        break;
    case OverlayKind::BANNER:
        drawBanner(picture, image);
        break;
    case OverlayKind::CONSULTATION:
        drawConsultation(picture, image);
        break;
    }
    return picture;
}

} // namespace confman
