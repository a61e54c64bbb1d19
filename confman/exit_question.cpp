#include "confman/exit_question.h"

#include "common/cp437.h"
#include "common/le_bytes.h"
#include "config_file/config_image.h"
#include "config_file/config_record_layout.h"
#include "config_file/config_store.h"
#include "config_file/file_stamp.h"
#include "config_file/layout_check.h"
#include "confman/kit/bar_menu.h"
#include "confman/kit/border_set.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/text_wrap.h"
#include "confman/kit/window.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace confman {

namespace {

// A box for the question starts at row 6, column 1; a question too long for
// one row of the screen (a long file name) wraps inside a wider box.
constexpr int BOX_ROW = 6;
constexpr int BOX_COLUMN = 1;
constexpr int WIDEST_TEXT = kit::SCREEN_COLUMNS - BOX_COLUMN - 1 - 4;

// The box about banner text a save would drop stands in the question's place.
constexpr int DROPPED_TEXT_BOX_WIDTH = 60;

// The save-failure box lies where the program's other message boxes do.
constexpr kit::Rect MESSAGE_BOX{10, 13, 7, 53};

std::string saveFailureText(const std::string& name, const std::string& reason) {
    return "'" + name + "' could not be saved: " + reason +
           ".\n\nThe file is unchanged and your changes are kept. Choose Exit again to retry, "
           "or answer N to leave without saving.\n\n          Press any key to continue.";
}

// Text from outside the program (a file name from the command line, a
// system message) in the screen's character set: what code page 437 lacks,
// or what is not UTF-8 at all, shows as '?'.
std::string onScreen(const std::string& utf8) {
    std::string shown;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::optional<char32_t> c = cp437::decodeUtf8(utf8, pos);
        const std::optional<std::uint8_t> byte = c ? cp437::fromUnicode(*c) : std::nullopt;
        shown += byte && *byte >= 0x20 ? static_cast<char>(*byte) : '?';
    }
    return shown;
}

// Shows why the save failed and waits for a key. Only the name and the
// reason come from outside: the line breaks of the text must stay breaks.
void showSaveFailure(kit::Kit& kit, const std::string& name, const std::string& reason) {
    const std::string text = saveFailureText(onScreen(name), onScreen(reason));
    kit::Rect frame = MESSAGE_BOX;
    const int lines = static_cast<int>(kit::wrapText(text, frame.width - 4).size());
    frame.height = std::clamp(lines + 2, MESSAGE_BOX.height, kit::SCREEN_ROWS - 2);
    frame.row = std::min(MESSAGE_BOX.row, kit::SCREEN_ROWS - 1 - frame.height);
    kit::Window box(kit, frame, kit::BORDER_DOUBLE, kit::ATTR_BAR, kit::ATTR_BAR);
    kit.hideCursor();
    box.open();
    box.printWrapped(text);
    kit.readKey();
    box.close();
}

int upperCase(int key) {
    return (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
}

// Banner text that the save would drop. Shows the warning box in the
// question's place and waits for Enter (true: go on to the question) or Esc
// (false: back to the menu); other keys beep. True at once when nothing is
// dropped.
bool acceptDroppedText(kit::Kit& kit, const ConfigImage& image) {
    const std::size_t dropped = droppedTextFindings(image).size();
    if (dropped == 0) {
        return true;
    }
    const auto bannerWord = [&image](RecordField at) {
        return le::getS16(image.record.bytes(), layout::within(record_layout::BANNER, at));
    };
    const std::string text = droppedTextWarning(dropped, bannerWord(window_layout::HEIGHT),
                                                bannerWord(window_layout::WIDTH));
    const int lines = static_cast<int>(kit::wrapText(text, DROPPED_TEXT_BOX_WIDTH - 4).size());
    kit::Window box(kit, kit::Rect{BOX_ROW, BOX_COLUMN, lines + 2, DROPPED_TEXT_BOX_WIDTH},
                    kit::BORDER_DOUBLE, kit::ATTR_BAR, kit::ATTR_BAR);
    kit.hideCursor();
    box.open();
    box.printWrapped(text);
    int key = 0;
    while ((key = kit.readKey()) != kit::key::ENTER && key != kit::key::ESC) {
        kit.beep();
    }
    box.close();
    return key == kit::key::ENTER;
}

// Asks text in a box at the question's place and reads keys until one of
// answers (letters in either case), beeping at any other; returns that key,
// upper-cased.
int askInBox(kit::Kit& kit, const std::string& text, std::initializer_list<int> answers) {
    const std::string question = onScreen(text);
    std::vector<std::string> lines{question};
    if (static_cast<int>(question.size()) > WIDEST_TEXT + 1) {
        lines = kit::wrapText(question, WIDEST_TEXT);
    }
    int width = 0;
    for (const std::string& line : lines) {
        width = std::max(width, static_cast<int>(line.size()));
    }
    const int rows = static_cast<int>(lines.size());
    kit::Window box(kit, kit::Rect{BOX_ROW, BOX_COLUMN, rows + 2, width + 4}, kit::BORDER_DOUBLE,
                    kit::ATTR_BAR, kit::ATTR_BAR);
    kit.showCursor();
    box.open();
    for (int i = 0; i < rows; ++i) {
        box.print(i, 0, lines[static_cast<std::size_t>(i)]);
    }
    box.placeCursor(rows - 1, static_cast<int>(lines.back().size()));

    int answer = 0;
    while (std::find(answers.begin(), answers.end(), answer = upperCase(kit.readKey())) ==
           answers.end()) {
        kit.beep();
    }
    box.close();
    return answer;
}

// Whether the save may go ahead: at once when the file is as it was read (or
// gone), after a Y to a second question when another program saved it since.
bool mayWriteOver(kit::Kit& kit, const Session& session) {
    const FileStamp now = stampOf(session.path);
    if (!now.exists || now == session.readStamp) {
        return true;
    }
    return askInBox(kit, changedFileQuestionText(session.configFileName),
                    {'Y', 'N', kit::key::ESC}) == 'Y';
}

// Saves; on failure a box says why and the program stays in the menu.
void saveAndQuit(kit::Kit& kit, Session& session) {
    const j6::SaveResult saved = saveConfiguration(session.image, session.path);
    if (saved.ok()) {
        session.quitRequested = 1;
    } else {
        showSaveFailure(kit, session.configFileName, saved.error());
    }
}

} // namespace

std::string droppedTextWarning(std::size_t lines, int height, int width) {
    const std::string count = lines == 1
                                  ? "One line of the banner's text lies"
                                  : std::to_string(lines) + " lines of the banner's text lie";
    return count + " outside its stored size of " + std::to_string(height) + " x " +
           std::to_string(width) +
           " (Banner, Layout): a save will not keep that text.\n\nPress Enter to go on to the "
           "save question, Esc to return to the menu.";
}

std::string exitQuestionText(const std::string& configFileName) {
    return "Do you want to save changes for '" + configFileName + "' [y/n/Esc]? ";
}

std::string changedFileQuestionText(const std::string& configFileName) {
    return "'" + configFileName +
           "' was changed by another program since it was read. Save over it [y/n]? ";
}

int runExitQuestion(kit::Kit& kit, Session& session) {
    // The steps in order; each before the save may send the user back to the
    // menu with every edit kept.
    if (acceptDroppedText(kit, session.image)) {
        const int answer =
            askInBox(kit, exitQuestionText(session.configFileName), {'Y', 'N', kit::key::ESC});
        if (answer == 'N') {
            session.quitRequested = 1;
        } else if (answer == 'Y' && mayWriteOver(kit, session)) {
            saveAndQuit(kit, session);
        }
    }
    kit.setCursorShape(kit::CursorShape::UNDERLINE);
    kit.hideCursor();
    return kit::LEAVE_MENU;
}

} // namespace confman
