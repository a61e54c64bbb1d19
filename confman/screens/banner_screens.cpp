// The two banner screens: the layout (the window form on the banner) and
// the text, typed into a window drawn where the banner will stand.
#include "common/le_bytes.h"
#include "config_file/config_record_layout.h"
#include "config_file/layout_check.h"
#include "confman/forms/form_driver.h"
#include "confman/hint_line.h"
#include "confman/kit/bar_menu.h"
#include "confman/kit/border_set.h"
#include "confman/preview/preview_draft.h"
#include "confman/screens/screen_texts.h"
#include "confman/screens/screens.h"

#include <array>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace confman {

namespace {

// Where both banner screens report an illegal layout.
constexpr kit::Rect MESSAGE_BOX{10, 13, 7, 53};
constexpr kit::Rect WHOLE_SCREEN{0, 0, kit::SCREEN_ROWS, kit::SCREEN_COLUMNS};

// The rows and columns a banner's border takes from its text area.
int borderAllowance(int borderType) {
    return borderType != BORDER_NONE ? 2 : 0;
}

kit::BorderSet borderSetOf(int borderType) {
    switch (borderType) {
    case BORDER_NONE:
        return kit::BORDER_NONE;
    case BORDER_DOUBLE:
        return kit::BORDER_DOUBLE;
    case BORDER_SOLID:
        return kit::BORDER_SOLID;
    default:
        return kit::BORDER_SINGLE; // any other type takes a border's room too
    }
}

// The banner's frame as the two screens read it.
struct BannerFrame {
    int borderType;
    int startRow;
    int startColumn;
    int width;
    int height;
};

BannerFrame bannerFrameOf(const ConfigRecord& record) {
    const auto word = [&](RecordField at) {
        return le::getS16(record.bytes(), layout::within(record_layout::BANNER, at));
    };
    return {word(window_layout::BORDER_TYPE), word(window_layout::START_ROW),
            word(window_layout::START_COLUMN), word(window_layout::WIDTH),
            word(window_layout::HEIGHT)};
}

bool legal(const BannerFrame& banner) {
    return bannerLayoutFits(banner.borderType, banner.startRow, banner.startColumn, banner.width,
                            banner.height);
}

// The position and size of a banner that does not fit.
constexpr RecordField CLEARED_ON_ILLEGAL_LAYOUT[] = {window_layout::START_ROW,
                                                     window_layout::START_COLUMN,
                                                     window_layout::WIDTH, window_layout::HEIGHT};

void showMessage(kit::Kit& kit, const char* text) {
    kit::Window box(kit, MESSAGE_BOX, kit::BORDER_DOUBLE, kit::ATTR_BAR, kit::ATTR_BAR);
    kit.hideCursor();
    box.open();
    box.printWrapped(text);
    kit.readKey();
    box.close();
}

} // namespace

int configureBannerLayout(kit::Kit& kit, ConfigImage& image) {
    const std::span<std::uint8_t> frame = layout::bytesOf(
        image.record.bytes(), layout::within(record_layout::BANNER, banner_layout::FRAME));
    editWindowSettings(kit, frame,
                       {"SYSTEM BANNER CONFIGURATION", true, false, "banner", "banner"});
    // Checked after every visit, accepted or not: a layout that does not fit is never kept.
    if (!legal(bannerFrameOf(image.record))) {
        showMessage(kit, texts::BANNER_LAYOUT_ILLEGAL);
        for (const RecordField at : CLEARED_ON_ILLEGAL_LAYOUT) {
            le::putS16(frame, at, 0);
        }
    }
    return kit::STAY_IN_MENU;
}

int configureBannerText(kit::Kit& kit, ConfigImage& image) {
    const BannerFrame banner = bannerFrameOf(image.record);
    if (!legal(banner)) {
        showMessage(kit, texts::BANNER_TEXT_NEEDS_LAYOUT);
        return kit::STAY_IN_MENU;
    }
    const int b = borderAllowance(banner.borderType);
    const int lines = banner.height - b;
    const int width = banner.width - b - 2;

    kit::Window blank(kit, WHOLE_SCREEN, kit::BORDER_NONE, kit::ATTR_MENU_SCREEN,
                      kit::ATTR_MENU_SCREEN);
    blank.open();

    // One field a line, one blank column free on each side; the lines past
    // the text area, and the characters of a line past its width, are kept.
    std::array<std::string, BANNER_LINE_COUNT> text;
    std::vector<std::pair<std::size_t, kit::Field*>> fields; // each line's field
    kit::Form form(kit, kit::Rect{banner.startRow, banner.startColumn, banner.height, banner.width},
                   borderSetOf(banner.borderType), kit::ATTR_MENU_HIGHLIGHT,
                   kit::ATTR_MENU_HIGHLIGHT);
    form.setFieldAttributes(kit::ATTR_MENU_HIGHLIGHT, kit::ATTR_MENU_HIGHLIGHT);
    for (int i = 0; i < lines; ++i) {
        const std::size_t line = static_cast<std::size_t>(i);
        text[line] = image.bannerText(line);
        kit::Field* field =
            confman::addLabelledField(form, i, 0, "", kit::picture('X', width), text[line]);
        if (field != nullptr) {
            field->setHelp(texts::HELP_BANNER_TEXT);
            fields.emplace_back(line, field);
        }
    }
    // The preview draws the lines as they stand, the one being typed included.
    PreviewDraft draft;
    draft.marked = "banner";
    draft.overlay = "banner";
    draft.apply = [&fields](const ConfigImage&, ConfigImage& copy) {
        for (const auto& [line, field] : fields) {
            copy.setBannerText(line, field->text());
        }
        return std::vector<std::string>{};
    };
    form.setUserData(&draft);
    form.draw();
    // The hint stands on row 24, which a legal banner leaves free.
    HintLine hint(kit);
    hint.open();

    kit.formStopCode = 0;
    while (confman::runForm(form, 0)) {
    }
    // F10 and Esc both keep what was typed: the lines are the banner itself.
    for (int i = 0; i < lines; ++i) {
        const std::size_t line = static_cast<std::size_t>(i);
        if (text[line] != image.bannerText(line)) {
            image.setBannerText(line, text[line]);
        }
    }
    kit.formStopCode = 0;
    hint.close();
    form.remove();
    blank.close();
    kit.hideCursor();
    return kit::STAY_IN_MENU;
}

} // namespace confman
