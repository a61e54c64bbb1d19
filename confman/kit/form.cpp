/*
 * Draws forms of texts and fields in a window and runs the edit of one field from its first key to
 * a stop code. edit() copies the field's value into content_, a blank-padded string as wide as the
 * field, and the keys change that copy, cursor_ and touched_ while the buffer keeps its old value.
 * A key that ends the edit goes through leaveField(), where finishEdit() checks and stores and
 * endEdit() then lets go of the field. The form has one set of this edit state, and editing_ tells
 * which field it belongs to.
 */
#include "confman/kit/form.h"

#include "confman/kit/attributes.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/kit.h"

#include <algorithm>
#include <charconv>

namespace kit {

namespace {

constexpr Rect STANDARD_FORM_FRAME{0, 0, SCREEN_ROWS, SCREEN_COLUMNS};

// What a '9' picture lets be typed: digits, and what the integer check
// explains when it refuses (a sign, a decimal point, an exponent).
bool typeableInNumber(int key) {
    return (key >= '0' && key <= '9') || key == '-' || key == '+' || key == '.' || key == 'e' ||
           key == 'E' || key == ' ';
}

// For text that is all blanks find_last_not_of gives npos, so the erase starts at 0 and the result
// is empty.
std::string trimTrailingBlanks(std::string text) {
    const std::size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

} // namespace

std::string picture(char c, int width) {
    return std::string(static_cast<std::size_t>(std::max(width, 0)), c);
}

// Gives the value, or nothing with message set; message is left alone on success. Blank text
// counts as 0, and a blank between digits makes it no number.
std::optional<std::int16_t> parseFieldNumber(std::string_view text, std::string& message) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return std::int16_t{0};
    }
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // The order of the checks decides the message: "1.5e3" is refused for its point, not its
    // exponent.
    if (text.find('.') != std::string_view::npos) {
        message = "Decimal point not allowed.";
        return std::nullopt;
    }
    if (text.find_first_of("eE") != std::string_view::npos) {
        message = "Exponential notation not allowed.";
        return std::nullopt;
    }
    // The sign is noted before it is cut off, and a lone "-" or "+" then leaves empty text, which
    // is refused below.
    const bool negative = text.front() == '-';
    if (text.front() == '-' || text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        message = "Not a number.";
        return std::nullopt;
    }
    // Counted in a wide type, stopping once past any 16-bit value, so that
    // no number of digits can overflow.
    long value = 0;
    // The bound is 32768 rather than 32767 because the sign is applied later: "-32768" must pass.
    // For "400000" the loop stops at 40000, which is already enough for the range check to refuse
    // it.
    for (const char c : text) {
        value = value * 10 + (c - '0');
        if (value > 32768) {
            break;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > 32767 || value < -32768) {
        message = "Number is too large.";
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

bool checkIntegerField(Field& field) {
    std::string message;
    // Tests whether there is a value, not the value itself, so a typed 0 passes.
    if (parseFieldNumber(field.text(), message)) {
        return true;
    }
    field.form().kit().showError(message);
    return false;
}

// ------------------------------------------------------------------ fields

Field::Field(Form& form, int row, int column, int width, std::string* text, std::int16_t* number)
    : form_(form), row_(row), column_(column), width_(width),
      type_(text != nullptr ? FieldType::TEXT : FieldType::INTEGER), textBuffer_(text),
      numberBuffer_(number) {}

// The minus sign takes a column too: -123 has four characters and is too wide for a field of
// three.
bool Field::numberTooWide() const {
    return numberBuffer_ != nullptr &&
           static_cast<int>(std::to_string(*numberBuffer_).size()) > width_;
}

std::string Field::bufferText() const {
    // Cut to the width, such a number would read as another one (32767 as 327).
    if (numberTooWide()) {
        return std::string(static_cast<std::size_t>(width_), '*');
    }
    std::string text = textBuffer_ != nullptr ? *textBuffer_ : std::to_string(*numberBuffer_);
    if (static_cast<int>(text.size()) > width_) {
        text.resize(static_cast<std::size_t>(width_));
    }
    return text;
}

// During an edit this is what has been typed so far, which is how a validator sees the new value
// before the buffer has it.
std::string Field::text() const {
    if (form_.editing_ == this) {
        return trimTrailingBlanks(form_.content_);
    }
    return bufferText();
}

void Field::store(std::string_view text) {
    if (textBuffer_ != nullptr) {
        *textBuffer_ = std::string(text);
    } else {
        // Text that is no valid 16-bit number is stored as 0 without a message.
        std::string ignored;
        *numberBuffer_ = parseFieldNumber(text, ignored).value_or(0);
    }
    // The edit starts afresh from the new buffer value, with the cursor at column 0 and touched_
    // cleared. Otherwise the old typed content would stay on show and could overwrite the stored
    // value when the edit ends.
    if (form_.editing_ == this) {
        form_.beginEdit(*this);
    }
    redraw();
}

void Field::redraw() {
    form_.drawField(*this, form_.editing_ == this);
}

// ------------------------------------------------------------------- forms

Form::Form(Kit& kit) : Form(kit, STANDARD_FORM_FRAME, BORDER_DOUBLE, ATTR_FORM, ATTR_FORM) {}

Form::Form(Kit& kit, Rect frame, BorderSet border, int attr, int borderAttr)
    : kit_(kit), window_(kit, frame, border, attr, borderAttr), fieldAttr_(attr),
      currentFieldAttr_(ATTR_MENU_HIGHLIGHT) {
    // Without side margins, column 0 of the form is the first cell inside the border, which the
    // positions of texts and fields rely on.
    window_.setMargin(0);
}

Form::~Form() {
    remove();
}

void Form::setFieldAttributes(int normal, int current) {
    fieldAttr_ = normal;
    currentFieldAttr_ = current;
}

int Form::rows() const {
    return window_.rows();
}

int Form::columns() const {
    return window_.columns();
}

// A negative attr is replaced by the window's attribute here, when the text is added. A text added
// before the form is drawn waits for draw(); later ones are printed at once.
void Form::addText(int row, int column, std::string text, int attr) {
    texts_.push_back(Text{row, column, std::move(text), attr < 0 ? window_.attr() : attr});
    if (isDrawn()) {
        const Text& t = texts_.back();
        window_.print(t.row, t.column, t.text, t.attr);
    }
}

void Form::addCentredText(int row, std::string text, int attr) {
    // The cap keeps the length well within an int. With 78 columns a text of 10 starts at column
    // 34; one longer than the form starts at 0.
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), 1000));
    addText(row, std::max((columns() - length) / 2, 0), std::move(text), attr);
}

// Takes ownership; a refused field is destroyed on return. A field may end exactly at the right
// edge: with 78 columns, width 8 fits at column 70 and width 9 does not. The pointer given back
// stays good as more fields are added, since the vector holds pointers to the fields.
Field* Form::add(std::unique_ptr<Field> field) {
    const Field& f = *field;
    if (f.width_ < 1 || f.row_ < 0 || f.row_ >= rows() || f.column_ < 0 ||
        f.column_ + f.width_ > columns()) {
        return nullptr;
    }
    fields_.push_back(std::move(field));
    if (isDrawn()) {
        drawField(*fields_.back(), false);
    }
    return fields_.back().get();
}

Field* Form::addField(int row, int column, int width, std::string& buffer) {
    return add(std::unique_ptr<Field>(new Field(*this, row, column, width, &buffer, nullptr)));
}

Field* Form::addField(int row, int column, int width, std::int16_t& buffer) {
    return add(std::unique_ptr<Field>(new Field(*this, row, column, width, nullptr, &buffer)));
}

int Form::indexOf(const Field& field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].get() == &field) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Form::draw() {
    if (!window_.isOpen()) {
        window_.open();
    }
    // Texts go first, so where a field overlaps one, the field is what shows.
    for (const Text& t : texts_) {
        window_.print(t.row, t.column, t.text, t.attr);
    }
    redraw();
}

void Form::redraw() {
    for (const auto& field : fields_) {
        drawField(*field, field.get() == editing_);
    }
}

void Form::remove() {
    // An edit still open must end before the window closes, because endEdit() draws the field in
    // that window and clears the kit's pointer to it.
    if (editing_ != nullptr) {
        endEdit(*editing_);
    }
    window_.close();
}

void Form::drawField(const Field& field, bool current) {
    // content_ belongs to the field being edited, so current may be true for that field alone. The
    // padding to the full width wipes leftovers of a longer earlier value.
    std::string shown = current ? content_ : field.bufferText();
    shown.resize(static_cast<std::size_t>(field.width_), ' ');
    window_.print(field.row_, field.column_, shown, current ? currentFieldAttr_ : fieldAttr_);
}

// ----------------------------------------------------------------- editing

void Form::beginEdit(Field& field) {
    editing_ = &field;
    kit_.setCurrentField(&field);
    content_ = field.bufferText();
    content_.resize(static_cast<std::size_t>(field.width_), ' ');
    cursor_ = 0;
    touched_ = false;
    drawField(field, true);
    if (field.prompt_.empty()) {
        kit_.hidePrompt();
    } else {
        kit_.showPrompt(field.prompt_);
    }
}

// Returns false when the value is refused; the edit then goes on with the typed text kept.
bool Form::finishEdit(Field& field) {
    // This comes before the integer check, which would refuse the row of '*' and hold the user in
    // a field they did not change.
    if (!touched_ && field.numberTooWide()) {
        return true; // passed through: the stored number stays as it is
    }
    if (field.type_ == FieldType::INTEGER && !checkIntegerField(field)) {
        return false;
    }
    // Runs while editing_ is still set and the buffer is still old. If the validator calls
    // Field::store(), that clears touched_, so the block below does not overwrite what it stored.
    if (field.validator_ && !field.validator_(field)) {
        return false;
    }
    if (touched_) {
        const std::string typed = trimTrailingBlanks(content_);
        if (field.textBuffer_ != nullptr) {
            *field.textBuffer_ = typed;
        } else {
            std::string ignored;
            *field.numberBuffer_ = parseFieldNumber(typed, ignored).value_or(0);
        }
    }
    return true;
}

// Stores nothing: what was typed is lost unless finishEdit() ran before.
void Form::endEdit(Field& field) {
    editing_ = nullptr;
    kit_.setCurrentField(nullptr);
    drawField(field, false);
    kit_.hidePrompt();
    kit_.hideError();
    kit_.hideCursor();
}

void Form::placeCursor(const Field& field) {
    // cursor_ may equal the width, which puts the cursor on the cell just after the field.
    window_.placeCursor(field.row_, field.column_ + cursor_);
    kit_.setCursorShape(kit_.insertMode() ? CursorShape::BLOCK : CursorShape::UNDERLINE);
    kit_.showCursor();
}

bool Form::refuseIfProtected(const Field& field) {
    if (!field.protected_) {
        return false;
    }
    kit_.showError(PROTECTED_FIELD_MESSAGE);
    return true;
}

void Form::typeCharacter(Field& field, int key) {
    if (refuseIfProtected(field)) {
        return;
    }
    const int width = field.width_;
    // Blanking has to come before the checks below, since a full row of '*' leaves no room to
    // insert.
    if (!touched_ && field.numberTooWide() && typeableInNumber(key)) {
        // The row of '*' is no number to edit: what is typed replaces it.
        content_.assign(static_cast<std::size_t>(width), ' ');
        cursor_ = 0;
    }
    // Inserting pushes the last column out, so it must be blank. In a field of three, "12 " with
    // the cursor at 1 takes a 5 and becomes "152"; the next insertion beeps.
    if ((field.type_ == FieldType::INTEGER && !typeableInNumber(key)) || cursor_ >= width ||
        (kit_.insertMode() && content_.back() != ' ')) {
        kit_.beep();
        return;
    }
    // The key is tried on a copy, so one that would exceed the maximum length leaves content_ and
    // the cursor as they are.
    std::string typed = content_;
    const char c = static_cast<char>(key);
    if (kit_.insertMode()) {
        typed.insert(static_cast<std::size_t>(cursor_), 1, c);
        typed.pop_back();
    } else {
        typed[static_cast<std::size_t>(cursor_)] = c;
    }
    if (static_cast<int>(trimTrailingBlanks(typed).size()) > field.maxLength()) {
        kit_.beep();
        return;
    }
    content_ = std::move(typed);
    ++cursor_;
    touched_ = true;
}

// Ends the edit with stopCode and moves n to nextIndex. When the value is refused it returns 0 and
// leaves n and the stop code alone, so edit() carries on in the same field.
int Form::leaveField(Field& field, int& n, int stopCode, int nextIndex) {
    if (!finishEdit(field)) {
        return 0;
    }
    endEdit(field);
    n = nextIndex;
    kit_.formStopCode = stopCode;
    return stopCode;
}

int Form::act(Field& field, int& n, const FormKey& bound) {
    const int width = field.width_;
    const int last = fieldCount() - 1;
    // Marks the content as changed, so that finishEdit() stores it, and gives the 0 that keeps the
    // edit going.
    auto edited = [&] {
        touched_ = true;
        return 0;
    };
    switch (bound.action) {
    case FormKeyAction::CALL_HANDLER: {
        // A binding without a handler counts as STAY_IN_FIELD; another result becomes the stop
        // code, provided the field's value is accepted.
        const int result = bound.handler ? bound.handler(kit_) : STAY_IN_FIELD;
        kit_.setCurrentField(&field); // a form the handler ran has let go of it
        return result == STAY_IN_FIELD ? 0 : leaveField(field, n, result, n);
    }
    case FormKeyAction::END_EDIT:
        return leaveField(field, n, bound.key, n);
    case FormKeyAction::ACCEPT:
        return leaveField(field, n, STOP_ACCEPT, n);
    case FormKeyAction::NEXT_FIELD:
        // On the last field n stays where it is but STOP_NEXT is still returned: with three fields
        // and n at 2, min(3, 2) is 2.
        return leaveField(field, n, STOP_NEXT, std::min(n + 1, last));
    case FormKeyAction::PREVIOUS_FIELD:
        return leaveField(field, n, STOP_PREVIOUS, std::max(n - 1, 0));
    case FormKeyAction::CURSOR_LEFT:
        if (cursor_ == 0) {
            kit_.beep();
        } else {
            --cursor_;
        }
        return 0;
    case FormKeyAction::CURSOR_RIGHT:
        // The cursor may go one past the last column, where Backspace can delete the last
        // character but typing beeps.
        if (cursor_ >= width) {
            kit_.beep();
        } else {
            ++cursor_;
        }
        return 0;
    case FormKeyAction::TOGGLE_INSERT:
        kit_.setInsertMode(!kit_.insertMode());
        return 0;
    case FormKeyAction::CLEAR_FIELD:
        if (refuseIfProtected(field)) {
            return 0;
        }
        content_.assign(static_cast<std::size_t>(width), ' ');
        cursor_ = 0;
        return edited();
    case FormKeyAction::CLEAR_TO_END:
        if (refuseIfProtected(field)) {
            return 0;
        }
        if (cursor_ < width) {
            content_.replace(static_cast<std::size_t>(cursor_),
                             static_cast<std::size_t>(width - cursor_),
                             static_cast<std::size_t>(width - cursor_), ' ');
        }
        return edited();
    case FormKeyAction::DELETE_CHAR:
        if (refuseIfProtected(field)) {
            return 0;
        }
        if (cursor_ >= width) {
            kit_.beep();
            return 0;
        }
        // The blank added at the end keeps content_ as long as the field is wide: "1234 " with the
        // cursor at 1 becomes "134  ".
        content_.erase(static_cast<std::size_t>(cursor_), 1);
        content_.push_back(' ');
        return edited();
    case FormKeyAction::BACKSPACE:
        if (refuseIfProtected(field)) {
            return 0;
        }
        if (cursor_ == 0) {
            kit_.beep();
            return 0;
        }
        // Stepping back first makes this a delete at the new cursor: "123" with the cursor at 2
        // becomes "13 " with the cursor at 1.
        --cursor_;
        content_.erase(static_cast<std::size_t>(cursor_), 1);
        content_.push_back(' ');
        return edited();
    }
    return 0;
}

int Form::edit(int& n) {
    if (fields_.empty()) {
        kit_.formStopCode = STOP_ACCEPT;
        return STOP_ACCEPT;
    }
    // An index out of range is brought to the nearest field, so 9 in a form of three fields edits
    // field 2.
    n = std::clamp(n, 0, fieldCount() - 1);
    draw();
    Field& field = *fields_[static_cast<std::size_t>(n)];
    beginEdit(field);
    while (true) {
        drawField(field, true);
        placeCursor(field);
        const int key = kit_.readKey();
        kit_.hideError(); // a message stands until the next key
        // A stopped console gives no more keys, so the loop has to end here. The field is let go
        // without a check, and typed text is not stored.
        if (kit_.consoleStopped()) {
            endEdit(field);
            kit_.formStopCode = STOP_ABANDON;
            return STOP_ABANDON;
        }
        const FormKeyTable& keys = kit_.formKeys();
        // The key table is searched first, so a binding there takes the place of the Home, End,
        // Tab and typing handled below.
        const auto bound = std::find_if(keys.begin(), keys.end(),
                                        [key](const FormKey& k) { return k.key == key; });
        int stop = 0;
        if (bound != keys.end()) {
            stop = act(field, n, *bound);
        } else if (key == key::HOME) {
            cursor_ = 0;
        } else if (key == key::END) {
            // Goes just past the last character that is not blank, which in a full field is past
            // its last column.
            cursor_ = static_cast<int>(trimTrailingBlanks(content_).size());
        } else if (key == key::TAB) {
            stop = leaveField(field, n, STOP_NEXT, std::min(n + 1, fieldCount() - 1));
        } else if (key >= ' ' && key <= 255) {
            typeCharacter(field, key);
        } else {
            kit_.beep();
        }
        if (stop != 0) {
            return stop;
        }
    }
}

} // namespace kit
