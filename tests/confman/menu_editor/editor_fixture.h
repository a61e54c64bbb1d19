// Runs the menu editor headless on an image: scripted keys in, screens and
// the image's menus out.
#pragma once

#include "config_file/config_image.h"
#include "config_file/default_menus.h"
#include "confman/forms/form_driver.h"
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/menu_editor/menu_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace menu_editor_test {

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// The header row as the screen shows it.
struct HeaderView {
    std::string title;
    std::string key;
    std::string column;
    bool operator==(const HeaderView&) const = default;
};

inline HeaderView headerOf(const kit::Screen& s) {
    return {trimmed(s.text(4, 9, 30)), trimmed(s.text(4, 57, 10)), trimmed(s.text(4, 76, 2))};
}

// The "Menu Entry" cell of table row `row`.
inline std::string rowTitle(const kit::Screen& s, int row) {
    return trimmed(s.text(6 + row, 5, 20));
}

// The position number in front of table row `row`.
inline std::string positionOf(const kit::Screen& s, int row) {
    return trimmed(s.text(6 + row, 2, 2));
}

inline std::string promptLine(const kit::Screen& s) {
    return trimmed(s.text(23, 1, 77));
}

struct EditorFixture {
    kit::HeadlessConsole console;
    kit::Kit kit{console};
    confman::ConfigImage image;

    // The built-in menus on the menus' screen.
    EditorFixture() {
        kit.setFormKeys(confman::standardFormKeys());
        confman::installDefaultMenus(image);
        kit.clearScreen(kit::ATTR_MENU_SCREEN);
        kit.setBackgroundAttribute(kit::ATTR_MENU_SCREEN);
    }

    kit::HeadlessConsole& press(int key) { return console.press(key); }
    kit::HeadlessConsole& type(const std::string& text) { return console.type(text); }
    kit::HeadlessConsole& check(kit::HeadlessConsole::Check c) { return console.check(c); }

    // "Edit", then Enter through the header to row 0 of the entry list.
    void toEntryList() {
        press('e');
        for (int i = 0; i < 3; ++i) {
            press(kit::key::ENTER);
        }
    }

    // Runs the editor to its end ("Quit" must be scripted) and checks that
    // every scripted step was taken.
    void run() {
        EXPECT_EQ(confman::editPullDownMenus(kit, image), 0);
        EXPECT_EQ(console.stepsLeft(), 0u) << "the editor ended before the script did";
    }

    std::vector<std::string> menuTitles() const {
        std::vector<std::string> titles;
        for (const confman::Menu& m : image.menus) {
            titles.push_back(m.header.title());
        }
        return titles;
    }
    std::vector<std::string> entryTitles(std::size_t menu) const {
        std::vector<std::string> titles;
        for (const confman::CmdMenu& e : image.menus.at(menu).entries) {
            titles.push_back(e.title());
        }
        return titles;
    }
};

} // namespace menu_editor_test
