/*
 * Runs the pull-down menu editor: a command bar above a header form, a list of position fields and
 * the entry table, which show the menu that the editor state holds as current. Bar actions change
 * that state and refresh the screen through showNextMenu, which reloads the header buffers and
 * rebuilds the list. While a menu is edited, control passes between header form and list, and the
 * kit's shared stop code and field index tell editMenu what to store and where to go on. Once the
 * editor is gone, the menus are sorted by column.
 */
#include "confman/menu_editor/menu_editor.h"

#include "config_file/config_image.h"
#include "confman/forms/form_driver.h"
#include "confman/hint_line.h"
#include "confman/kit/bar_menu.h"
#include "confman/kit/border_set.h"
#include "confman/kit/key_codes.h"
#include "confman/main_menu.h"
#include "confman/menu_editor/ask_yes_no.h"
#include "confman/menu_editor/editor_forms.h"
#include "confman/menu_editor/editor_texts.h"
#include "confman/menu_editor/entry_table.h"
#include "confman/menu_editor/menu_editor_state.h"
#include "confman/menu_editor/menu_order.h"
#include "confman/preview/preview.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace confman {

namespace {

constexpr kit::Rect HEADER_FORM{4, 1, 1, 78};
constexpr kit::Rect ENTRY_LIST_FORM{ENTRY_TABLE_FIRST_ROW, 1, ENTRY_TABLE_ROWS, 3};
constexpr kit::Rect ENTRY_FORM{9, 4, 8, 73};
constexpr int QUESTION_ROW = 10;
constexpr int QUESTION_COLUMN = 8;

// The editor's slots of a position field's key table.
constexpr int EDIT_SLOT = 2;   // F2
constexpr int INSERT_SLOT = 3; // F3
constexpr int DELETE_SLOT = 4; // F4

// The callbacks given to the bar, the draft and the row key tables capture this, so the object
// must stay at one address; the table_ member rules out copying or moving it.
class MenuEditor {
  public:
    MenuEditor(kit::Kit& kit, ConfigImage& image)
        : kit_(kit), image_(image), state_(image.menus),
          menuHeaderForm_(kit, HEADER_FORM, kit::BORDER_NONE, kit::ATTR_FORM, kit::ATTR_FORM),
          table_(kit) {}

    void run();

  private:
    using Action = int (MenuEditor::*)();
    struct BarEntry {
        const char* text;
        int column;
        const char* description;
        Action action;
    };
    static const BarEntry BAR[];

    // The editor bar's items.
    int showNextMenu();
    int editMenu();
    int createMenu();
    int deleteMenu();
    int quitMenuEditor();

    // The position fields' F2, F3 and F4.
    std::int16_t editMenuEntry(std::int16_t row);
    std::int16_t insertMenuEntry(std::int16_t row);
    std::int16_t deleteMenuEntry(std::int16_t row);

    // Steps back one menu and shows the next: the shown menu again, or the
    // one now at its place.
    void redrawShownMenu();
    void fillHeader();
    void buildEntryList();
    void storeShownMenu();
    bool runEntryList();
    // The header as typed, over the shown menu of a copy of the menus: what
    // the preview (F8) draws. Gives the labels of the fields not taken.
    std::vector<std::string> applyHeaderAsTyped(std::vector<Menu>& menus) const;

    kit::Kit& kit_;
    const ConfigImage& image_;
    MenuEditorState state_;
    HeaderBuffers header_;
    kit::Form menuHeaderForm_;
    std::unique_ptr<kit::Form> entryListForm_;
    // The list's fields keep pointers to these tables, so they live here and not in
    // buildEntryList, one for each possible row.
    std::array<confman::FieldKeyTable, ENTRY_TABLE_ROWS> rowKeys_;
    EntryTable table_;
    PreviewDraft draft_;
    bool quit_ = false;
};

const MenuEditor::BarEntry MenuEditor::BAR[] = {
    {"Next", 1, "View next pull-down menu", &MenuEditor::showNextMenu},
    {"Edit", 9, "Edit this pull-down menu", &MenuEditor::editMenu},
    {"Create", 18, "Add a new pull-down menu", &MenuEditor::createMenu},
    {"Delete", 29, "Delete this pull-down menu", &MenuEditor::deleteMenu},
    {"Quit", 40, "Return to main menu", &MenuEditor::quitMenuEditor},
};

void MenuEditor::run() {
    std::vector<kit::BarItem> items;
    for (const BarEntry& entry : BAR) {
        items.push_back({entry.text, entry.column, entry.description,
                         [this, action = entry.action] { return (this->*action)(); },
                         std::nullopt});
    }
    kit::BarMenu bar(kit_, MAIN_BAR, std::move(items));

    addHeaderFields(menuHeaderForm_, header_);
    draft_.apply = [this](const ConfigImage&, ConfigImage& copy) {
        return applyHeaderAsTyped(copy.menus);
    };
    menuHeaderForm_.setUserData(&draft_);
    fillHeader();
    buildEntryList();
    menuHeaderForm_.draw();
    // Opened last and closed first, since its windows save what lies under them and put it back on
    // closing.
    table_.open();
    table_.show(state_.shownEntries());
    kit_.hideCursor();

    // The preview key of the editor's bar opens the shown menu, with the
    // header as typed; the main bar's comes back when the editor ends.
    const kit::MenuKeyTable outerKeys = kit_.menuKeys();
    kit::MenuKeyTable keys = outerKeys;
    keys.insert(keys.begin(),
                {kit::key::F8, [this](kit::Kit& k) { runPreview(k, image_, &draft_); }});
    kit_.setMenuKeys(std::move(keys));

    // Esc on the bar starts it again: only "Quit" ends the editor (or a
    // terminal that is gone, whose key reads all give Esc).
    while (!quit_ && !kit_.consoleStopped()) {
        bar.run();
    }
    kit_.setMenuKeys(outerKeys);

    table_.close();
    entryListForm_.reset();
    menuHeaderForm_.remove();
    kit_.hideCursor();
}

// Loads the buffers only, so the caller has to draw or redraw the form afterwards. Without menus
// currentMenu gives a blank one, which empties the fields.
void MenuEditor::fillHeader() {
    const MenuTable& header = state_.currentMenu().header;
    header_.title = header.title();
    header_.accelKey.fill(header.accelKey());
    header_.column = header.column();
    // The preview opens the shown menu's pull-down under its marked title.
    if (state_.hasMenus()) {
        // The mark counts from 0 and the overlay from 1: the first menu gives "menus[0].title" and
        // "menu-1".
        const std::size_t index = state_.currentMenuIndex();
        draft_.marked = "menus[" + std::to_string(index) + "].title";
        draft_.overlay = "menu-" + std::to_string(index + 1);
    } else {
        draft_.marked.clear();
        draft_.overlay.clear();
    }
}

// Title and column come from the text now in fields 0 and 2, so addHeaderFields must keep that
// order; the key code comes from its buffer. Without a menu, or before the form has its three
// fields, the copy stays as it is.
std::vector<std::string> MenuEditor::applyHeaderAsTyped(std::vector<Menu>& menus) const {
    std::vector<std::string> notTaken;
    const std::size_t index = state_.currentMenuIndex();
    if (!state_.hasMenus() || index >= menus.size() || menuHeaderForm_.fieldCount() < 3) {
        return notTaken;
    }
    MenuTable& header = menus[index].header;
    const std::string title = menuHeaderForm_.field(0).text();
    header.setTitle(title);
    header.setTitleWidth(
        static_cast<std::int16_t>(std::min(title.size(), menu_table_layout::TITLE.size) + 2));
    header.setAccelKey(header_.accelKey.code());
    const j6::Result<std::int16_t> column = kit::parseFieldNumber(menuHeaderForm_.field(2).text());
    if (column && *column >= 0 && *column < kit::SCREEN_COLUMNS) {
        header.setColumn(*column);
    } else {
        notTaken.emplace_back("Column:");
    }
    return notTaken;
}

// The row count differs from menu to menu and changes with insertions and deletions, so the form
// is built anew instead of redrawn. This must not be called while the old form is running, because
// it destroys that form.
void MenuEditor::buildEntryList() {
    if (entryListForm_) {
        entryListForm_->remove();
    }
    entryListForm_ = std::make_unique<kit::Form>(kit_, ENTRY_LIST_FORM, kit::BORDER_NONE,
                                                 kit::ATTR_FORM, kit::ATTR_FORM);
    entryListForm_->setUserData(&draft_);
    const std::size_t rows = state_.rowCount();
    for (std::size_t j = 0; j < rows; ++j) {
        const int row = static_cast<int>(j);
        kit::Field* field = confman::addLabelledField(
            *entryListForm_, row, 0, "", kit::picture('9', 2), state_.positionNumbers()[j]);
        if (field == nullptr) {
            continue;
        }
        confman::FieldKeyTable& keys = rowKeys_[j];
        const auto argument = static_cast<std::int16_t>(row);
        keys.bindHandler(
            EDIT_SLOT, [this](std::int16_t r) { return editMenuEntry(r); }, argument);
        keys.bindHandler(
            INSERT_SLOT, [this](std::int16_t r) { return insertMenuEntry(r); }, argument);
        keys.bindHandler(
            DELETE_SLOT, [this](std::int16_t r) { return deleteMenuEntry(r); }, argument);
        field->setUserData(&keys);
        field->setPrompt(editor_text::POSITION_PROMPT);
        field->setHelp(editor_text::POSITION_HELP);
    }
    entryListForm_->draw();
}

// Also the common refresh: the buffers must be filled before the form is redrawn, and the list and
// table follow the index that showNext has just set.
int MenuEditor::showNextMenu() {
    state_.showNext();
    fillHeader();
    menuHeaderForm_.redraw();
    buildEntryList();
    table_.show(state_.shownEntries());
    kit_.hideCursor();
    return kit::STAY_IN_MENU;
}

// Both steps wrap around, so together they leave the index unchanged: with 3 menus, 0 goes to 2
// and back to 0.
void MenuEditor::redrawShownMenu() {
    state_.stepBack();
    showNextMenu();
}

void MenuEditor::storeShownMenu() {
    state_.storeHeader(header_.title, header_.accelKey.code(), header_.column);
    state_.storeOrder();
}

bool MenuEditor::runEntryList() {
    return confman::runForm(*entryListForm_, kit_.currentFieldIndex);
}

// Alternates between the two forms until one of them sets an ending stop code. Accept stores and
// leaves, abandon leaves without storing the header or the order, and redraw, which the row keys
// return, stores, refreshes and goes back into the list. Entries changed by the row keys are
// already in the menu and survive abandoning.
int MenuEditor::editMenu() {
    if (!state_.hasMenus()) {
        kit_.beep();
        return kit::STAY_IN_MENU;
    }
    // The bar's description does not apply while the forms have the keys;
    // the bar writes it again when "Edit" returns.
    kit_.descriptionLine().clear();
    HintLine hint(kit_);
    hint.open();
    kit_.formStopCode = 0;
    kit_.currentFieldIndex = 0;
    while (true) {
        const int stop = kit_.formStopCode;
        const bool ended =
            stop == kit::STOP_ACCEPT || stop == kit::STOP_ABANDON || stop == kit::STOP_REDRAW;
        // When the list ended with one of these codes, the header form is skipped and the code is
        // handled below.
        if (!ended && confman::runForm(menuHeaderForm_, kit_.currentFieldIndex)) {
            // Enter, Down or PgDn on "Column:" goes on to the first entry row;
            // the same on the last row comes back to "Title:".
            kit_.currentFieldIndex = 0;
            runEntryList();
            continue;
        }
        kit_.hideCursor();
        const int reason = kit_.formStopCode;
        if (reason == kit::STOP_ACCEPT || reason == kit::STOP_REDRAW) {
            storeShownMenu();
        }
        // After a store this shows the new order; after abandoning, it reloads the stored header
        // and so drops what was typed there.
        redrawShownMenu();
        if (reason == kit::STOP_REDRAW) {
            // Cleared, or the old redraw code could be taken for a new one; the row key has
            // already left the field index on the row to go on with.
            kit_.formStopCode = 0;
            runEntryList();
            continue;
        }
        break;
    }
    hint.close();
    kit_.formStopCode = 0;
    return kit::STAY_IN_MENU;
}

// Runs a form inside the list's run, on buffers that reach the entry only on accept. The single
// row of a menu without entries has nothing to edit and just asks for a redraw.
std::int16_t MenuEditor::editMenuEntry(std::int16_t row) {
    const std::size_t j = static_cast<std::size_t>(row);
    if (j >= state_.shownEntries().size()) {
        return kit::STOP_REDRAW;
    }
    CmdMenu& entry = state_.entry(j);
    EntryBuffers buffers;
    buffers.title = entry.title();
    buffers.promptType.fill(entry.promptType());
    buffers.prompt = entry.prompt();
    buffers.command = entry.command();
    buffers.accelKey.fill(entry.accelKey());

    kit::Form menuEntryForm(kit_, ENTRY_FORM, kit::BORDER_DOUBLE, kit::ATTR_FORM, kit::ATTR_FORM);
    addEntryFields(menuEntryForm, buffers);
    menuEntryForm.setUserData(&draft_);
    // Both forms use the kit's one field index and stop code: the list's index is put back
    // afterwards and the code cleared, so that accepting here does not end the whole edit.
    const int listField = kit_.currentFieldIndex;
    kit_.currentFieldIndex = 0;
    while (confman::runForm(menuEntryForm, kit_.currentFieldIndex)) {
        // Enter on the last field goes back to the first.
    }
    kit_.currentFieldIndex = listField;

    std::int16_t result = 0;
    if (kit_.formStopCode == kit::STOP_ACCEPT) {
        entry.setTitle(buffers.title);
        entry.setPromptType(buffers.promptType.code());
        entry.setPrompt(buffers.prompt);
        entry.setCommand(buffers.command);
        entry.setAccelKey(buffers.accelKey.code());
        result = kit::STOP_REDRAW;
    }
    kit_.formStopCode = 0;
    menuEntryForm.remove();
    kit_.hideCursor();
    return result;
}

// F3 on row 2 of five entries puts the new one on row 3 and moves the cursor there. The list now
// has a row too few, but it is still running, so the redraw code leaves the rebuilding to
// editMenu.
std::int16_t MenuEditor::insertMenuEntry(std::int16_t row) {
    const std::optional<std::size_t> added = state_.insertEntry(static_cast<std::size_t>(row));
    if (!added) {
        kit_.beep();
        return 0;
    }
    kit_.currentFieldIndex = static_cast<int>(*added);
    return kit::STOP_REDRAW;
}

std::int16_t MenuEditor::deleteMenuEntry(std::int16_t row) {
    kit_.currentFieldIndex = static_cast<int>(state_.deleteEntry(static_cast<std::size_t>(row)));
    return kit::STOP_REDRAW;
}

int MenuEditor::createMenu() {
    if (!askYesNo(kit_, QUESTION_ROW, QUESTION_COLUMN, editor_text::CREATE_QUESTION)) {
        return kit::STAY_IN_MENU;
    }
    state_.createMenu();
    redrawShownMenu();
    return kit::STAY_IN_MENU;
}

int MenuEditor::deleteMenu() {
    if (!state_.hasMenus()) {
        kit_.beep();
        return kit::STAY_IN_MENU;
    }
    if (!askYesNo(kit_, QUESTION_ROW, QUESTION_COLUMN, editor_text::DELETE_QUESTION)) {
        return kit::STAY_IN_MENU;
    }
    state_.deleteMenu();
    if (state_.hasMenus()) {
        redrawShownMenu();
    } else {
        showNextMenu();
    }
    return kit::STAY_IN_MENU;
}

// Both are needed: LEAVE_MENU ends the bar's run, and quit_ keeps run from starting it again.
int MenuEditor::quitMenuEditor() {
    quit_ = true;
    return kit::LEAVE_MENU;
}

} // namespace

int editPullDownMenus(kit::Kit& kit, ConfigImage& image) {
    {
        // The inner block ends the editor before the sort, since its state refers to these menus
        // by index and sorting could put another menu at that place.
        MenuEditor editor(kit, image);
        editor.run();
    }
    sortMenusByColumn(image.menus);
    return kit::STAY_IN_MENU;
}

} // namespace confman
