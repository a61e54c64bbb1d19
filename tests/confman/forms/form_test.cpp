// The kit's forms and the form driver, headless: scripted keys in, buffers,
// stop codes and screens out.
#include "config_file/screen_choices.h"
#include "confman/forms/form_driver.h"
#include "confman/kit/form.h"
#include "confman/kit/headless_console.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/kit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kit;
using namespace confman;

// Fields and lines are padded with blanks up to their width. Just the trailing ones are dropped,
// so text that starts too far right still fails a comparison.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// The error and prompt lines, as the screen shows them.
std::string errorLine(const Screen& s) {
    // Row 22 is the last but one row inside the default form's border. The error line borrows it
    // and gives it back afterwards.
    return trimmed(s.text(22, 1, 77));
}
std::string promptLine(const Screen& s) {
    // The prompt has the row below the error line, so both can show at the same time.
    return trimmed(s.text(23, 1, 77));
}

// A full-screen form with a border, driven by scripted keys. press, type and check queue steps,
// and a check sees the screen as it stands after the keys before it. The queued steps are carried
// out when runForm reads keys, so variables captured by reference must live until then. The border
// takes one row and one column, so form row 5, column 2 is screen row 6, column 3.
struct FormFixture {
    FormFixture() { kit.setFormKeys(standardFormKeys()); }
    // Declaration order matters: the kit refers to the console and the form to the kit, so each
    // must be built after, and destroyed before, what it refers to.
    HeadlessConsole console;
    Kit kit{console};
    Form form{kit};
};

// ------------------------------------------------------------ choice lists

TEST(FormDriver, F2AndShiftF2StepThroughEveryListWrappingAndFromAnUnknownCode) {
    // width is the field's width in columns. The border type list gets 11 because its pictures are
    // 11 characters wide.
    struct ListCase {
        const char* name;
        confman::ChoiceList list;
        int width;
    };
    const ListCase cases[] = {
        {"foreground", confman::foreColorList, 15},
        {"background", confman::backColorList, 15},
        {"border type", confman::borderTypeList, 11},
        {"on/off", confman::onOffList, 15},
        {"menu mode", confman::menuModeList, 15},
        {"interface mode", confman::interfaceModeList, 15},
    };
    for (const ListCase& c : cases) {
        FormFixture f;
        // Empty text matches no entry, so the first F2 has to choose a starting point by itself:
        // the first name going forward, the last going backward.
        std::string value; // the empty text of a code the list lacks
        FieldKeyTable keys;
        Field* field = addLabelledField(f.form, 5, 2, "Colour:", picture('X', c.width), value);
        ASSERT_NE(field, nullptr);
        makeChoiceField(*field, keys, c.list);
        std::vector<std::string> forward, backward;
        const std::size_t count = c.list.size();
        // Forward from the unknown text: every name in order, then the first again.
        for (std::size_t i = 0; i <= count; ++i) {
            f.console.press(key::F2).check(
                [&](const Screen& s) { forward.push_back(trimmed(s.text(6, 11, c.width))); });
        }
        f.console.press(key::F10);
        // F10 makes runForm return false; true is kept for moving forward off the last field.
        // Without the assertion a form that ended early would leave fewer screens to compare.
        ASSERT_FALSE(runForm(f.form, 0)) << c.name;
        EXPECT_EQ(f.kit.formStopCode, STOP_ACCEPT);
        // The extra press wrapped round to the first name, and accepting stored it in the buffer
        // without the padding.
        EXPECT_EQ(value, c.list.front().name);

        // Backward from the unknown text: the last name first, then down the
        // list and round to the last again.
        value.clear();
        // The form is run a second time, so the stop code of the first run is cleared. redraw is
        // needed as well, because the form does not notice by itself that its buffer was emptied.
        f.kit.formStopCode = 0;
        f.form.redraw();
        for (std::size_t i = 0; i <= count; ++i) {
            f.console.press(key::SHIFT_F2).check([&](const Screen& s) {
                backward.push_back(trimmed(s.text(6, 11, c.width)));
            });
        }
        f.console.press(key::F10);
        runForm(f.form, 0);

        std::vector<std::string> names;
        for (const confman::ChoiceEntry& e : c.list) {
            names.emplace_back(e.name);
        }
        // Both expected lists come from the choice list itself, so adding an entry to a list needs
        // no change here. The name appended at the end is the one reached by wrapping.
        std::vector<std::string> expectedForward = names;
        expectedForward.push_back(names.front());
        std::vector<std::string> expectedBackward(names.rbegin(), names.rend());
        expectedBackward.push_back(names.back());
        // The screen shows code page 437 bytes as UTF-8; compare the ASCII names only.
        if (c.list.data() != confman::borderTypeList.data()) {
            EXPECT_EQ(forward, expectedForward) << c.name;
            EXPECT_EQ(backward, expectedBackward) << c.name;
        } else {
            const std::vector<std::string> pictures = {"┌─────────┐", "╔═════════╗", "SOLID",
                                                       "NONE"};
            EXPECT_EQ(forward, (std::vector<std::string>{pictures[0], pictures[1], pictures[2],
                                                         pictures[3], pictures[0]}));
            EXPECT_EQ(backward, (std::vector<std::string>{pictures[3], pictures[2], pictures[1],
                                                          pictures[0], pictures[3]}));
        }
        // Stepping past either end is a normal move and must not beep.
        EXPECT_EQ(f.console.beeps(), 0) << c.name;
    }
}

TEST(FormDriver, StepChoiceNamedCases) {
    using confman::backColorList;
    using confman::foreColorList;
    // The last foreground name wraps to the first, and the next line goes the same way back.
    EXPECT_EQ(stepChoice(foreColorList, "BRIGHT MAGENTA", true), "BLACK");
    EXPECT_EQ(stepChoice(foreColorList, "BLACK", false), "BRIGHT MAGENTA");
    EXPECT_EQ(stepChoice(foreColorList, "BROWN", true), "YELLOW");
    EXPECT_EQ(stepChoice(backColorList, "WHITE", true), "BLACK");
    EXPECT_EQ(stepChoice(backColorList, "black", true), "BLACK"); // names compare exactly
    // Lower-case "black" is not in the list, so it counts as unknown: forward gives the first
    // name, backward the last, WHITE.
    EXPECT_EQ(stepChoice(backColorList, "black", false), "WHITE");
    // An empty list has no first name to fall back on, so the result is empty text.
    EXPECT_EQ(stepChoice({}, "X", true), "");
}

TEST(FormDriver, AnUnboundFunctionKeyChangesNothing) {
    FormFixture f;
    std::string text = "abc";
    addLabelledField(f.form, 0, 0, "T:", "XXXX", text);
    // The field has neither a key table nor a choice list, so these keys find nothing to call. F10
    // then ends the form in the usual way.
    f.console.press(key::F2).press(key::SHIFT_F2).press(key::F3).press(key::F4).press(key::F10);
    EXPECT_FALSE(runForm(f.form, 0));
    EXPECT_EQ(f.kit.formStopCode, STOP_ACCEPT);
    EXPECT_EQ(text, "abc");
}

// --------------------------------------------------------------- refusals

TEST(FormDriver, TypingIntoAProtectedFieldIsRefusedWithTheMessage) {
    FormFixture f;
    std::string colour = "BLUE";
    FieldKeyTable keys;
    Field* field = addLabelledField(f.form, 0, 0, "C:", picture('X', 15), colour);
    makeChoiceField(*field, keys, confman::backColorList);
    // int{'x'} gives the braced list a single element type, which the loop needs to deduce it, as
    // the key codes are ints. The keys stand for the ways to change a field: typing, deleting one
    // character either way, and clearing.
    for (const int refused : {int{'x'}, key::DEL, key::BACKSPACE, key::F5, key::F6}) {
        f.console.press(refused).check([](const Screen& s) {
            EXPECT_EQ(errorLine(s), "This is a protected field - no edit privileges");
            EXPECT_EQ(s.at(22, 1).attr, 0x04); // attribute 6: red on black
        });
    }
    // Moving the cursor is allowed in a protected field, and this accepted key also takes the
    // message down.
    f.console.press(key::RIGHT).check([](const Screen& s) { EXPECT_EQ(errorLine(s), ""); });
    f.console.press(key::F10);
    runForm(f.form, 0);
    EXPECT_EQ(colour, "BLUE");
}

TEST(FormDriver, RangeAndIntegerChecksKeepTheFieldCurrentWithTheirMessage) {
    // stored is the value expected at the end. For a refused entry that is 0, because the test
    // clears the field before accepting; the starting value of 5 shows that the 0 was really
    // written.
    struct Entry {
        const char* typed;
        const char* message; // "" when accepted
        std::int16_t stored;
    };
    // A number passes two stages. Form and size come first: 40000 does not fit a signed 16-bit
    // value, so it is too large before the range is looked at. 80 fits and fails on the range 0 to
    // 79. Blanks around a number are ignored, so " 7 " gives 7.
    const Entry entries[] = {
        {"80", "Number must be from 0 to 79.", 0},
        {"-1", "Number must be from 0 to 79.", 0},
        {"79", "", 79},
        {"0", "", 0},
        {"1.5", "Decimal point not allowed.", 0},
        {"1e3", "Exponential notation not allowed.", 0},
        {"40000", "Number is too large.", 0},
        {"-40000", "Number is too large.", 0},
        {"99999999", "Number is too large.", 0},
        {"1-2", "Not a number.", 0},
        {" 7 ", "", 7},
    };
    for (const Entry& e : entries) {
        FormFixture f;
        std::int16_t column = 5;
        std::string after;
        const FieldRange range{0, 79};
        // Eight columns are wide enough for the longest entry, "99999999", so a refusal comes from
        // the checks and not from a full field.
        Field* field = addLabelledField(f.form, 0, 0, "Column:", picture('9', 8), column);
        // The field keeps a pointer to the range, which checkNumberRange relies on, so range has
        // to outlive the runForm call. The handler test below passes a key table through the same
        // setter.
        field->setUserData(&range);
        field->setValidator(checkNumberRange);
        addLabelledField(f.form, 1, 0, "Next:", "XX", after);
        // F5 empties the field first; typing overwrites from the start, so without it part of an
        // old, longer value could remain behind the new one.
        f.console.press(key::F5).type(e.typed).press(key::ENTER);
        if (*e.message != '\0') {
            f.console.check([&](const Screen& s) {
                EXPECT_EQ(errorLine(s), e.message) << e.typed;
                // Form row 0 is screen row 1. Had the entry been accepted, the cursor would be on
                // the next field at row 2.
                EXPECT_EQ(s.cursor.row, 1) << "the field stays current";
            });
            f.console.press(key::F10).check([&](const Screen& s) {
                EXPECT_EQ(errorLine(s), e.message) << "F10 is refused too";
            });
            // The refused text would block F10 for good, so it is cleared first. The resulting 0
            // lies within the range.
            f.console.press(key::F5).press(key::F10); // an empty number is 0
        } else {
            f.console.check([&](const Screen& s) {
                EXPECT_EQ(s.cursor.row, 2) << e.typed;
                EXPECT_EQ(errorLine(s), "");
            });
            f.console.press(key::F10);
        }
        EXPECT_FALSE(runForm(f.form, 0));
        EXPECT_EQ(f.kit.formStopCode, STOP_ACCEPT);
        EXPECT_EQ(column, e.stored) << e.typed;
    }
}

TEST(FormDriver, TheErrorLineComesDownAtTheNextKey) {
    FormFixture f;
    std::int16_t value = 1;
    // No validator is set, yet the decimal point is refused below: the whole-number check belongs
    // to the numeric field itself.
    addLabelledField(f.form, 0, 0, "N:", "999", value);
    f.console.press(key::F5).type("1.").press(key::ENTER).check([](const Screen& s) {
        EXPECT_EQ(errorLine(s), "Decimal point not allowed.");
    });
    // Backspace does two things at once: it takes the message down and removes the point, leaving
    // "1", which F10 can then accept.
    f.console.press(key::BACKSPACE).check([](const Screen& s) {
        EXPECT_EQ(errorLine(s), "");
        EXPECT_EQ(s.at(22, 1).attr, 0x1F); // the form's own cell is back
    });
    f.console.press(key::F10);
    runForm(f.form, 0);
    EXPECT_EQ(value, 1);
}

// ------------------------------------------------------------------ moving

TEST(FormDriver, EnterOnTheLastFieldReturnsTrueAndUpOnTheFirstStays) {
    FormFixture f;
    std::string a = "a", b = "b";
    addLabelledField(f.form, 0, 0, "A:", "XX", a);
    addLabelledField(f.form, 1, 0, "B:", "XX", b);
    // Up on the first field sets the stop code even though the form goes on, so the code alone
    // does not tell that the form has ended.
    f.console.press(key::UP).check([&](const Screen& s) {
        EXPECT_EQ(s.cursor.row, 1); // still on A (screen row 1)
        EXPECT_EQ(f.kit.formStopCode, STOP_PREVIOUS);
        EXPECT_EQ(f.kit.currentFieldIndex, 0);
    });
    // PgUp has nowhere to go either, so the single Down after it lands on the second field.
    f.console.press(key::PGUP).press(key::DOWN).check([&](const Screen& s) {
        EXPECT_EQ(s.cursor.row, 2);
        EXPECT_EQ(f.kit.currentFieldIndex, 1);
    });
    f.console.press(key::ENTER);
    // True means the user moved forward off the last field. The index is back at 0, so a caller
    // that starts the form again can begin at the first field.
    EXPECT_TRUE(runForm(f.form, 0));
    EXPECT_EQ(f.kit.formStopCode, STOP_NEXT);
    EXPECT_EQ(f.kit.currentFieldIndex, 0);

    // PgDn and Down on the last field do the same; starting again from the
    // first field goes on there.
    for (const int forward : {key::PGDN, key::DOWN}) {
        f.console.press(forward);
        // The second argument is the field to start on. Beginning at field 1, the last one, a
        // single forward key is enough to leave the form.
        EXPECT_TRUE(runForm(f.form, 1));
        f.console.check([](const Screen& s) { EXPECT_EQ(s.cursor.row, 1); }).press(key::F10);
        EXPECT_FALSE(runForm(f.form, 0));
    }
    // Steps left over would mean that a run ended before reading its keys and that some checks did
    // not take place.
    EXPECT_EQ(f.console.stepsLeft(), 0u);
}

TEST(FormDriver, EscAcceptsAndStoresLikeF10) {
    for (const int accept : {key::F10, key::ESC}) {
        FormFixture f;
        std::string name = "old";
        std::int16_t size = 3;
        addLabelledField(f.form, 0, 0, "Name:", picture('X', 10), name);
        addLabelledField(f.form, 1, 0, "Size:", "999", size);
        // Enter stores the name on leaving the first field, while the size is still being edited
        // when the accepting key comes, so that key must store the current field too.
        f.console.press(key::F5).type("new").press(key::ENTER).press(key::F5).type("42");
        f.console.press(accept);
        EXPECT_FALSE(runForm(f.form, 0));
        EXPECT_EQ(f.kit.formStopCode, STOP_ACCEPT);
        EXPECT_EQ(name, "new");
        EXPECT_EQ(size, 42);
    }
}

// The slot number matches the function key, so slot 2 answers F2. A handler that returns 0 leaves
// the form running; another result ends it and becomes the stop code.
TEST(FormDriver, HandlersGetTheirArgumentAndEndTheFormWithANonZeroResult) {
    FormFixture f;
    std::int16_t row0 = 1, row1 = 2;
    FieldKeyTable keys0, keys1;
    std::vector<std::pair<int, int>> calls; // slot, argument
    for (int slot : {2, 3, 4}) {
        // slot is captured by value because it changes with each round of the loop, while calls is
        // shared by reference so that the handlers add to one list.
        auto handler = [&calls, slot](std::int16_t arg) -> std::int16_t {
            calls.emplace_back(slot, arg);
            return slot == 4 ? STOP_REDRAW : 0;
        };
        // Both tables hold the same handlers and differ in the argument alone, which tells the
        // handler which row it was called from.
        keys0.bindHandler(slot, handler, 0);
        keys1.bindHandler(slot, handler, 1);
    }
    // The fields keep pointers to the key tables, which therefore have to live as long as the form
    // runs.
    addLabelledField(f.form, 0, 0, "", "99", row0)->setUserData(&keys0);
    addLabelledField(f.form, 1, 0, "", "99", row1)->setUserData(&keys1);
    f.console.press(key::F2).press(key::F3).press(key::DOWN).press(key::F3).press(key::F4);
    EXPECT_FALSE(runForm(f.form, 0));
    EXPECT_EQ(f.kit.formStopCode, STOP_REDRAW);
    // The form ended on the second field and the index still says so, which lets a caller redraw
    // and carry on in the same place.
    EXPECT_EQ(f.kit.currentFieldIndex, 1);
    // F2 and F3 on row 0 give {2, 0} and {3, 0}; after Down, F3 and F4 give {3, 1} and {4, 1}.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {3, 1}, {4, 1}}));
}

// -------------------------------------------------------------------- help

TEST(FormDriver, F1ShowsHelpUntilEscAndPutsBackTheScreenAndThePrompt) {
    FormFixture f;
    std::string text;
    Field* field = addLabelledField(f.form, 14, 0, "Label:", picture('X', 30), text);
    field->setPrompt("Enter a label up to 30 characters.");
    field->setHelp("Use this field to define the top left label for the J.6 window you are "
                   "configuring.  Enter any text up to 30 characters.");
    // Form row 15 is screen row 16, inside the area of rows 13 to 21 that the help box covers. It
    // gives the later comparison some text to restore.
    f.form.addText(15, 3, "under the help box");
    // Declared outside the checks because the first one fills it and a later one compares with it.
    Screen before;
    f.console.check([&](const Screen& s) {
        before = s;
        EXPECT_EQ(promptLine(s), "Enter a label up to 30 characters.");
        EXPECT_EQ(s.at(23, 1).attr, 0x1E); // attribute 36
    });
    // Help text wraps between words: the first line is 70 characters long, and "configuring." with
    // its blank would make it 83, more than the line holds. The two blanks after that word are
    // kept.
    f.console.press(key::F1).check([](const Screen& s) {
        EXPECT_EQ(s.text(13, 1, 2), "┌─");
        EXPECT_EQ(s.text(21, 78, 1), "┘");
        EXPECT_EQ(s.at(14, 3).attr, 0x71); // attribute 5
        EXPECT_EQ(trimmed(s.text(14, 3, 75)),
                  "Use this field to define the top left label for the J.6 window you are");
        EXPECT_EQ(trimmed(s.text(15, 3, 75)), "configuring.  Enter any text up to 30 characters.");
        EXPECT_EQ(promptLine(s), "Press Esc to exit help and continue...");
        EXPECT_FALSE(s.cursor.visible);
    });
    // While help is open, Esc is the way out. The two letters, F10 and Enter beep instead, which
    // makes the four beeps counted below, and F10 does not accept the form.
    f.console.type("ab").press(key::F10).press(key::ENTER).press(key::ESC);
    f.console.check([&](const Screen& s) {
        EXPECT_EQ(f.console.beeps(), 4);
        EXPECT_TRUE(s == before) << "the screen under the help box comes back cell for cell";
    });
    f.console.type("x").press(key::F10);
    runForm(f.form, 0);
    EXPECT_EQ(text, "x"); // editing went on in the field
}

TEST(FormDriver, F1OnAFieldWithoutHelpBeeps) {
    FormFixture f;
    std::string text;
    addLabelledField(f.form, 0, 0, "", "XX", text);
    // Row 13 is where the help box's top edge would be. Finding the form's own border there shows
    // that no box was opened.
    f.console.press(key::F1).check([&](const Screen& s) {
        EXPECT_EQ(f.console.beeps(), 1);
        EXPECT_EQ(s.text(13, 0, 2), "║ "); // no box: the form's border and inside
    });
    f.console.press(key::F10);
    runForm(f.form, 0);
}

TEST(FormDriver, AFormKeyHandlerMayRunAnotherFormAndEditingGoesOn) {
    FormFixture f;
    std::string outer = "out", inner = "in";
    Field* field = addLabelledField(f.form, 0, 0, "Outer:", picture('X', 8), outer);
    field->setHelp("outer help");
    // setFormKeys replaces the whole table, so the new key is added to a copy of the standard
    // ones; otherwise F1 and F10 would stop working in this test.
    FormKeyTable keys = standardFormKeys();
    keys.push_back({key::F7, FormKeyAction::CALL_HANDLER, [&](Kit& kit) {
                        // A small form that lives just as long as the handler call. It uses the
                        // same kit, and therefore the same console script and stop code, as the
                        // outer form.
                        Form nested(kit, Rect{10, 10, 3, 20}, BORDER_SINGLE, ATTR_BAR, ATTR_BAR);
                        addLabelledField(nested, 0, 0, "", picture('X', 8), inner);
                        runForm(nested, 0);
                        // The inner form's F10 left STOP_ACCEPT in the shared stop code. It is
                        // cleared before the outer form goes on, as that form has not been
                        // accepted yet.
                        kit.formStopCode = 0;
                        return STAY_IN_FIELD;
                    }});
    f.kit.setFormKeys(keys);
    // "O" overwrites the first letter of "out". After F7 the keys go to the inner form, where F5
    // clears "in" and F10 closes that form alone.
    f.console.type("O").press(key::F7).press(key::F5).type("nested").press(key::F10);
    f.console.press(key::F1).check([](const Screen& s) {
        EXPECT_EQ(trimmed(s.text(14, 3, 74)), "outer help"); // the outer field is current again
    });
    f.console.press(key::ESC).press(key::F10);
    runForm(f.form, 0);
    EXPECT_EQ(inner, "nested");
    EXPECT_EQ(outer, "Out"); // what was typed before the handler ran is kept
    EXPECT_EQ(f.console.beeps(), 0);
}

// ----------------------------------------------------------------- editing

TEST(FieldEditing, KeysEditTheFieldAndEndsBeep) {
    // One script of keys on a field six columns wide, with the text expected in the buffer after
    // F10 and the number of beeps on the way.
    struct EditCase {
        const char* name;
        std::string start;
        std::vector<int> keys;
        std::string stored;
        int beeps;
    };
    constexpr int L = key::LEFT, R = key::RIGHT, INS = key::INS, DEL = key::DEL,
                  BS = key::BACKSPACE, F5 = key::F5, F6 = key::F6;
    // The cursor may stand one place past the last column. In "right past the end", six presses go
    // from column 0 to 6, the seventh beeps and so does the x, hence 2. In "a limit in insert
    // mode", the x finds the field full, Left is at the start and the y is past the limit, hence
    // 3. Trailing blanks are dropped just when a field has been edited, so the untouched "ab  "
    // keeps its two.
    const EditCase cases[] = {
        {"overwrite from the start", "hello", {'J', 'e'}, "Jello", 0},
        {"insert shifts the rest right", "hell", {INS, 'J', 'e'}, "Jehell", 0},
        {"insert into a full field beeps", "abcdef", {INS, 'x'}, "abcdef", 1},
        {"typing past the width beeps", "", {'a', 'b', 'c', 'd', 'e', 'f', 'g'}, "abcdef", 1},
        {"left at the start beeps", "abc", {L, 'x'}, "xbc", 1},
        {"right past the end beeps", "ab", {R, R, R, R, R, R, R, 'x'}, "ab", 2},
        {"del takes the character under the cursor", "abc", {R, DEL}, "ac", 0},
        {"backspace the one before", "abc", {R, R, BS}, "ac", 0},
        {"backspace at the start beeps", "abc", {BS}, "abc", 1},
        {"F5 clears the field", "abc", {R, F5, 'z'}, "z", 0},
        {"F6 clears to the end", "abcdef", {R, R, F6}, "ab", 0},
        {"trailing blanks dropped, leading kept", "", {' ', ' ', 'a', ' ', ' '}, "  a", 0},
        {"home and end", "ab", {key::END, 'c', key::HOME, 'X'}, "Xbc", 0},
        {"an untouched field keeps its buffer", "ab  ", {R, L}, "ab  ", 0},
        // The second field takes at most four characters of its six columns.
        {"a limit below the width", "", {key::DOWN, 'a', 'b', 'c', 'd', 'e', ' ', 'f'}, "abcd", 2},
        {"a limit in insert mode", "abcd", {key::DOWN, INS, 'x', L, key::END, 'y'}, "abcd", 3},
    };
    for (const EditCase& c : cases) {
        FormFixture f;
        // Both fields share this one buffer, so a case that starts with Down reaches the limited
        // field and its result still ends up in text. It works because a field that was not edited
        // does not write its old content back.
        std::string text = c.start;
        addLabelledField(f.form, 0, 0, "T:", picture('X', 6), text);
        addLabelledField(f.form, 1, 0, "Four at most:", picture('X', 6), text)->setMaxLength(4);
        for (const int k : c.keys) {
            f.console.press(k);
        }
        f.console.press(key::F10);
        runForm(f.form, 0);
        EXPECT_EQ(text, c.stored) << c.name;
        EXPECT_EQ(f.console.beeps(), c.beeps) << c.name;
        f.kit.setInsertMode(false);
    }
}

TEST(FieldEditing, TheCurrentFieldIsHighlightedWithTheCursorShowingTheMode) {
    FormFixture f;
    std::string a = "one", b = "two";
    std::int16_t n = 12;
    addLabelledField(f.form, 4, 2, "First:", picture('X', 5), a)->setPrompt("first prompt");
    addLabelledField(f.form, 5, 2, "Second:", picture('X', 5), b);
    // The numeric field's label starts at screen column 3; two characters and a blank put the
    // number itself at column 6.
    Field* number = addLabelledField(f.form, 6, 2, "N:", "99", n);
    ASSERT_NE(number, nullptr);
    f.console.check([](const Screen& s) {
        EXPECT_EQ(s.text(5, 3, 12), "First: one  ");
        EXPECT_EQ(s.at(5, 3).attr, 0x1F);  // the label: the form's attribute
        EXPECT_EQ(s.at(5, 10).attr, 0x30); // the current field: attribute 9
        // The highlight covers the whole five-column field, blanks included, not just the three
        // letters of "one".
        EXPECT_EQ(s.at(5, 14).attr, 0x30);
        EXPECT_EQ(s.at(6, 11).attr, 0x1F); // another field
        EXPECT_EQ(s.text(7, 6, 2), "12");
        EXPECT_EQ(s.cursor, (CursorState{true, 5, 10, CursorShape::UNDERLINE}));
        EXPECT_EQ(promptLine(s), "first prompt");
    });
    // The block cursor marks insert mode. The mode belongs to the kit and not to a field, so the
    // block is still there after moving down, where the cursor starts at the next field's first
    // column.
    f.console.press(key::INS).press(key::RIGHT).check([](const Screen& s) {
        EXPECT_EQ(s.cursor, (CursorState{true, 5, 11, CursorShape::BLOCK}));
    });
    f.console.press(key::DOWN).check([](const Screen& s) {
        EXPECT_EQ(s.at(5, 10).attr, 0x1F);
        EXPECT_EQ(s.at(6, 11).attr, 0x30);
        EXPECT_EQ(s.cursor, (CursorState{true, 6, 11, CursorShape::BLOCK}));
        EXPECT_EQ(promptLine(s), ""); // no prompt: the line is down
        EXPECT_EQ(s.at(23, 1).attr, 0x1F);
    });
    f.console.press(key::DOWN).type("a").check([&](const Screen&) {
        EXPECT_EQ(f.console.beeps(), 1); // a letter does not go into a number
    });
    f.console.press(key::F10);
    runForm(f.form, 0);
    EXPECT_EQ(n, 12);
}

TEST(FieldEditing, FieldsOutsideTheFormOrWithAWrongPictureAreRefused) {
    FormFixture f;
    std::string text;
    std::int16_t number = 0;
    // The bordered form is 78 columns by 23 rows inside, so rows run from 0 to 22 and a field at
    // row 23 has no place.
    EXPECT_EQ(addLabelledField(f.form, 23, 0, "", "X", text), nullptr); // below the last row
    // Label, blank and field must fit together: 70 + 6 + 1 + 4 = 81, more than the 78 columns
    // available.
    EXPECT_EQ(addLabelledField(f.form, 0, 70, "Label:", "XXXX", text), nullptr);
    EXPECT_EQ(addLabelledField(f.form, 0, 0, "", "", text), nullptr);
    // The picture has to suit the buffer: X for text, 9 for a number. This line and the next try
    // the two wrong pairings.
    EXPECT_EQ(addLabelledField(f.form, 0, 0, "", "99", text), nullptr);
    EXPECT_EQ(addLabelledField(f.form, 0, 0, "", "XX", number), nullptr);
    // An empty label still takes the one column of the separating blank, so 77 is the widest
    // labelled field. addField has no label and can use the full 78.
    EXPECT_EQ(addLabelledField(f.form, 22, 0, "", picture('X', 78), text), nullptr);
    EXPECT_NE(addLabelledField(f.form, 22, 0, "", picture('X', 77), text), nullptr);
    EXPECT_NE(f.form.addField(21, 0, 78, text), nullptr); // the whole width
    // A refused field leaves nothing behind, so the count covers just the two that were accepted.
    EXPECT_EQ(f.form.fieldCount(), 2);
}

TEST(FieldEditing, AFormWithoutBorderLiesAtItsFrame) {
    HeadlessConsole console;
    Kit kit(console);
    kit.setFormKeys(standardFormKeys());
    // The frame is one row high and has no border, so form row 0 is screen row 4 itself. The label
    // at form column 1 appears at screen column 2, and 2 + 6 + 1 puts the field at 9.
    Form form(kit, Rect{4, 1, 1, 78}, BORDER_NONE, ATTR_FORM, ATTR_FORM);
    std::string title = "Execution";
    addLabelledField(form, 0, 1, "Title:", picture('X', 30), title);
    console.check([](const Screen& s) {
        EXPECT_EQ(s.text(4, 2, 16), "Title: Execution");
        EXPECT_EQ(s.cursor.row, 4);
        EXPECT_EQ(s.cursor.column, 9);
    });
    console.press(key::F10);
    runForm(form, 0);
    // A buffer changed from outside shows once the form is redrawn.
    title = "Cache";
    form.redraw();
    EXPECT_EQ(trimmed(kit.screen().text(4, 9, 30)), "Cache");
    // Removing the form gives back the cells that were under it, here the empty screen.
    form.remove();
    EXPECT_EQ(kit.screen().text(4, 2, 5), "     ");
}

// A console whose terminal has gone: key reads give nothing at once.
class StoppedConsole final : public Console {
  public:
    bool hasColour() const override { return true; }
    void present(const Screen&, bool) override {}
    // Counts the call and returns at once without a key, so a test can tell whether a key was
    // asked for.
    std::optional<int> readKey(int) override {
        ++reads;
        return std::nullopt;
    }
    void beep() override {}
    Clock::time_point now() override { return Clock::time_point{}; }
    // Reports the terminal as gone from the start, which the kit and the form driver are expected
    // to look at before they wait for a key.
    bool stopped() const override { return true; }
    int reads = 0;
};

TEST(FormDriver, AStoppedConsoleAbandonsTheFormWithoutStoring) {
    StoppedConsole console;
    Kit kit(console);
    kit.setFormKeys(standardFormKeys());
    Form form(kit);
    std::string text = "kept";
    addLabelledField(form, 0, 0, "", "XXXX", text)->setHelp("help");
    EXPECT_FALSE(runForm(form, 0));
    EXPECT_EQ(kit.formStopCode, STOP_ABANDON);
    EXPECT_EQ(text, "kept");
    // The form gave up without a single read, so it does not depend on readKey returning nothing.
    EXPECT_EQ(console.reads, 0);
    // Esc is what closes a help box, so giving it when the console has stopped keeps a loop that
    // waits for that key from running on forever.
    EXPECT_EQ(kit.readKey(), key::ESC);
    EXPECT_FALSE(runForm(form, 0)); // and at once from then on
}

} // namespace
