#include "config_file/config_image.h"
#include "config_file/config_store.h"
#include "config_file/default_menus.h"

namespace confman {

namespace {

struct WindowDefaults {
    WindowId id;
    std::int16_t borderType;
    std::int16_t startRow;
    std::int16_t startColumn;
    std::int16_t width;
    std::int16_t height;
    const char* topLeft;
    const char* bottomLeft;
    const char* bottomRight;
    std::int16_t scrollBufferSize;
};

// Every window and box is bright white on blue with a bright white on blue
// border; the labels not named are empty.
constexpr WindowDefaults WINDOW_DEFAULTS[] = {
    {WindowId::DISPLAY, BORDER_SINGLE, 1, 0, 80, 15, "APPLICATION DISPLAY", "", "", 50},
    {WindowId::QUESTION, BORDER_SINGLE, 16, 0, 45, 8, "QUESTION", "", "", 50},
    {WindowId::ANSWER, BORDER_SINGLE, 16, 45, 36, 8, "ANSWER", "", "", 0},
    {WindowId::FILE_BOX, BORDER_NONE, 1, 0, 80, 15, "", "F2 Alternate Drive/Directory",
     "ESC to Cancel", 0},
    {WindowId::PROMPT_BOX, BORDER_NONE, 1, 0, 80, 4, "", "", "ESC to Cancel", 0},
    {WindowId::EDIT_BOX, BORDER_NONE, 1, 0, 80, 12, "", "F10 to Accept", "ESC to Cancel", 0},
    {WindowId::CONFIRMATION_BOX, BORDER_NONE, 1, 0, 80, 4, "CONFIRM", "", "ESC to Cancel", 0},
};

constexpr std::uint8_t BLUE = 1;
constexpr std::uint8_t BRIGHT_WHITE = 15;

void setWindowDefaults(ConfigRecord& record, const WindowDefaults& row) {
    const WindowSettings window = record.window(row.id);
    window.setForeColor(BRIGHT_WHITE);
    window.setBackColor(BLUE);
    window.setBorderForeColor(BRIGHT_WHITE);
    window.setBorderBackColor(BLUE);
    window.setBorderType(row.borderType);
    window.setStartRow(row.startRow);
    window.setStartColumn(row.startColumn);
    window.setWidth(row.width);
    window.setHeight(row.height);
    window.setLabel(WindowLabel::TOP_LEFT, row.topLeft);
    window.setLabel(WindowLabel::BOTTOM_LEFT, row.bottomLeft);
    window.setLabel(WindowLabel::BOTTOM_RIGHT, row.bottomRight);
    window.setScrollBufferSize(row.scrollBufferSize);
}

void setRecordDefaults(ConfigRecord& record) {
    record.setReserved1(0);
    record.setReserved2(0);
    record.setPanelsForeColor(0);
    record.setPanelsBackColor(3);
    record.setPanelsBorderForeColor(1);
    record.setPanelsBorderBackColor(3);
    record.setReasoningScrollSize(100);
    record.setEventsScrollSize(50);
    record.setConclusionScrollSize(50);
    record.setOptionsScrollSize(10);
    record.setQuestionTextColors({9, 0});
    record.setAnswerTextColors({11, 0});
    record.setErrorTextColors({12, 0});
    record.setExplanationTextColors({7, 0});
    record.setConsultationColors({7, 0});
    record.setConsultationScrollSize(50);
    record.setTopLevelPrompt("J.6> ");
    record.setConsultationPrompt(">> ");

    for (const WindowDefaults& row : WINDOW_DEFAULTS) {
        setWindowDefaults(record, row);
    }

    const MenuBoxSettings menuBox = record.menuBox();
    menuBox.setForeColor(BRIGHT_WHITE);
    menuBox.setBackColor(BLUE);
    menuBox.setBorderForeColor(BRIGHT_WHITE);
    menuBox.setBorderBackColor(BLUE);
    menuBox.setHighlightColors({0, 2});
    menuBox.setMenuLineColors({0, 7});
    menuBox.setMenuLineHighlightColors({15, 4});
    menuBox.setBorderType(BORDER_NONE);
    menuBox.setStartRow(1);
    menuBox.setStartColumn(0);
    menuBox.setWidth(29);
    menuBox.setHeight(18);
    menuBox.setLabel(WindowLabel::BOTTOM_RIGHT, "ESC to Cancel");

    // A new banner has no size, so the file holds no banner lines.
    const BannerSettings banner = record.banner();
    banner.setForeColor(BRIGHT_WHITE);
    banner.setBackColor(BLUE);
    banner.setBorderForeColor(BRIGHT_WHITE);
    banner.setBorderBackColor(BLUE);
    banner.setBorderType(BORDER_SINGLE);

    record.setMessageLine("F2 Scroll  F9 Mode  F10 Menus          J.6  Brantlewick, Inc.");
    record.setInterfaceMode(INTERFACE_BOTH);
    record.setIoFlags(IO_INPUT_ON | IO_OUTPUT_ON | IO_MENUS_IN_BOTH_MODES);
}

} // namespace

void setDefaultConfiguration(ConfigImage& image) {
    image = ConfigImage{};
    setRecordDefaults(image.record);
    installDefaultMenus(image);
}

} // namespace confman
