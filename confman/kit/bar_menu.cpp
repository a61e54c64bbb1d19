#include "confman/kit/bar_menu.h"

#include "confman/kit/border_set.h"
#include "confman/kit/key_codes.h"

#include <utility>

namespace kit {

// pullCurrent_ takes its size from items_, as the parameter has been moved from; items_ must
// therefore be declared before it in the class.
BarMenu::BarMenu(Kit& kit, Rect bar, std::vector<BarItem> items, MenuAttributes attrs)
    : kit_(kit), bar_(bar), items_(std::move(items)), attrs_(attrs),
      pullCurrent_(items_.size(), 0) {}

BarMenu::~BarMenu() = default;

// An empty pull-down counts as none, which keeps the row arithmetic in run() from dividing by
// zero. The index must be valid.
bool BarMenu::hasPullDown(int item) const {
    const BarItem& bar = items_[static_cast<std::size_t>(item)];
    return bar.pullDown.has_value() && !bar.pullDown->items.empty();
}

void BarMenu::drawBar() {
    Screen& screen = kit_.screen();
    screen.fill(bar_, Cell{' ', kit_.attribute(attrs_.bar)});
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int attr = static_cast<int>(i) == current_ ? attrs_.barHighlight : attrs_.bar;
        // Item columns count from the bar's left edge: a bar 80 wide with an item at column 70
        // leaves 10 characters. Without the check below, a negative room would become a huge
        // length in the cast.
        const int room = bar_.width - items_[i].column;
        if (room <= 0) {
            continue;
        }
        const std::string_view text =
            std::string_view(items_[i].text).substr(0, static_cast<std::size_t>(room));
        screen.write(bar_.row, bar_.column + items_[i].column, text, kit_.attribute(attr));
    }
}

// Call only when hasPullDown(current_) is true, since the optional is read unchecked.
void BarMenu::openPullDown() {
    const PullDownMenu& menu = *items_[static_cast<std::size_t>(current_)].pullDown;
    pullWindow_ = std::make_unique<Window>(kit_, menu.frame, BORDER_SINGLE, attrs_.box, attrs_.box);
    pullWindow_->setMargin(0);
    pullWindow_->open();
}

// Does nothing when no box is open. The reset matters as much as the close, because a null
// pullWindow_ is how the other methods know that keys and descriptions belong to the bar.
void BarMenu::closePullDown() {
    if (pullWindow_) {
        pullWindow_->close();
        pullWindow_.reset();
    }
}

void BarMenu::drawPullDown() {
    if (!pullWindow_) {
        return;
    }
    const PullDownMenu& menu = *items_[static_cast<std::size_t>(current_)].pullDown;
    const int highlighted = pullCurrent_[static_cast<std::size_t>(current_)];
    const int width = pullWindow_->columns();
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const int attr = static_cast<int>(i) == highlighted ? attrs_.itemHighlight : attrs_.item;
        // The highlight spans the box; the text keeps one blank before it.
        const std::string row = " " + menu.items[i].text;
        // Blanking the full width first carries the row's attribute past the end of a short text.
        pullWindow_->print(static_cast<int>(i), 0,
                           std::string(static_cast<std::size_t>(width), ' '), attr);
        pullWindow_->print(static_cast<int>(i), 0, row, attr);
    }
}

void BarMenu::placeHiddenCursor() {
    // Screen readers follow the cursor even while it is hidden: leave it on
    // the highlighted item's first character.
    if (pullWindow_) {
        const int row = pullCurrent_[static_cast<std::size_t>(current_)];
        pullWindow_->placeCursor(row, 1);
    } else {
        kit_.placeCursor(bar_.row, bar_.column + items_[static_cast<std::size_t>(current_)].column);
    }
}

void BarMenu::showDescription() {
    Window& line = kit_.descriptionLine();
    if (!line.isOpen()) {
        line.open();
    }
    const BarItem& item = items_[static_cast<std::size_t>(current_)];
    std::string_view text = item.description;
    // With a box open, the highlighted row's description replaces that of the bar item.
    if (pullWindow_) {
        text =
            item.pullDown
                ->items[static_cast<std::size_t>(pullCurrent_[static_cast<std::size_t>(current_)])]
                .description;
    }
    line.clear();
    line.print(0, 0, text);
}

// Closes the box while current_ still names its owner. dropped_ survives a stop on an item without
// a pull-down, so the next item that has one opens by itself.
void BarMenu::moveOnBar(int newItem) {
    closePullDown();
    current_ = newItem;
    if (dropped_ && hasPullDown(current_)) {
        openPullDown();
    }
}

int BarMenu::callAction(const MenuAction& action) {
    if (!action) {
        return STAY_IN_MENU;
    }
    // The redraw below happens whatever the result, even when the menu is about to be left.
    const int result = action();
    // The action may have drawn over the menu: show it again as it was.
    drawBar();
    drawPullDown();
    return result;
}

// Finds the next text starting with the key's letter, ignoring ASCII case, and tells whether it is
// the only one. With File, Edit, Form, from 0 and key 'f', it returns 2 with unique false. Keys up
// to the blank or above 255 return -1 and leave unique as it was, so callers set it to false
// first.
int BarMenu::findByLetter(const std::vector<const std::string*>& texts, int from, int key,
                          bool& unique) {
    auto fold = [](int c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
    if (key <= ' ' || key > 255) {
        return -1;
    }
    const int wanted = fold(key);
    const int count = static_cast<int>(texts.size());
    int found = -1;
    int matches = 0;
    // Starts one past from and comes to from last, so pressing a shared letter repeatedly steps
    // through its matches.
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step) % count;
        const std::string& text = *texts[static_cast<std::size_t>(i)];
        // The cast keeps bytes above 127 positive, so that they can equal a key code.
        if (!text.empty() && fold(static_cast<unsigned char>(text[0])) == wanted) {
            if (found < 0) {
                found = i;
            }
            ++matches;
        }
    }
    unique = matches == 1;
    return found;
}

int BarMenu::run() {
    if (items_.empty()) {
        return MENU_ESCAPED;
    }
    if (dropped_ && hasPullDown(current_) && !pullWindow_) {
        openPullDown();
    }
    const int count = static_cast<int>(items_.size());
    while (true) {
        drawBar();
        drawPullDown();
        showDescription();
        placeHiddenCursor();
        const int key = kit_.readKey();
        if (const MenuKeyHandler* handler = kit_.menuKeyHandler(key)) {
            (*handler)(kit_);
            continue;
        }
        BarItem& item = items_[static_cast<std::size_t>(current_)];

        if (pullWindow_) {
            const int rows = static_cast<int>(item.pullDown->items.size());
            int& row = pullCurrent_[static_cast<std::size_t>(current_)];
            std::vector<const std::string*> texts;
            for (const PullDownItem& p : item.pullDown->items) {
                texts.push_back(&p.text);
            }
            bool unique = false;
            const int lettered = findByLetter(texts, row, key, unique);
            if (key == key::UP) {
                row = (row + rows - 1) % rows;
            } else if (key == key::DOWN) {
                row = (row + 1) % rows;
            } else if (key == key::HOME) {
                row = 0;
            } else if (key == key::END) {
                row = rows - 1;
            } else if (key == key::LEFT) {
                moveOnBar((current_ + count - 1) % count);
            } else if (key == key::RIGHT) {
                moveOnBar((current_ + 1) % count);
            } else if (key == key::ESC) {
                closePullDown();
                dropped_ = false;
            } else if (key == key::ENTER || (lettered >= 0 && unique)) {
                if (lettered >= 0) {
                    row = lettered;
                    drawPullDown();
                    showDescription();
                }
                const int result =
                    callAction(item.pullDown->items[static_cast<std::size_t>(row)].action);
                if (result == LEAVE_MENU) {
                    closePullDown();
                    dropped_ = false;
                    return LEAVE_MENU;
                }
            } else if (lettered >= 0) {
                row = lettered;
            }
            continue;
        }

        std::vector<const std::string*> texts;
        for (const BarItem& b : items_) {
            texts.push_back(&b.text);
        }
        bool unique = false;
        const int lettered = findByLetter(texts, current_, key, unique);
        if (key == key::LEFT) {
            moveOnBar((current_ + count - 1) % count);
        } else if (key == key::RIGHT) {
            moveOnBar((current_ + 1) % count);
        } else if (key == key::HOME) {
            moveOnBar(0);
        } else if (key == key::END) {
            moveOnBar(count - 1);
        } else if (key == key::ESC) {
            if (!dropped_) {
                return MENU_ESCAPED;
            }
            dropped_ = false;
        } else if (key == key::DOWN && hasPullDown(current_)) {
            dropped_ = true;
            openPullDown();
        } else if (key == key::ENTER || (lettered >= 0 && unique)) {
            if (lettered >= 0) {
                moveOnBar(lettered);
            }
            if (hasPullDown(current_)) {
                dropped_ = true;
                if (!pullWindow_) {
                    openPullDown();
                }
            } else {
                drawBar();
                showDescription();
                const int result = callAction(items_[static_cast<std::size_t>(current_)].action);
                if (result == LEAVE_MENU) {
                    dropped_ = false;
                    return LEAVE_MENU;
                }
            }
        } else if (lettered >= 0) {
            moveOnBar(lettered);
        }
    }
}

} // namespace kit
