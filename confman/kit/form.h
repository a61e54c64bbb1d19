// Data-entry forms: texts and fields in a window, edited one field at a time.
//
// How a form is used (the program's form driver adds runForm, key tables, help and ranges on top):
//   1. Fill the buffers the fields will edit: a std::string for a text field
//      (picture of 'X'), a std::int16_t for an integer field (picture of '9').
//      Choice fields are text fields holding a name: choiceName() fills them.
//   2. Make the form: Form form(kit) is the standard form (the whole screen,
//      double border, attribute 3); Form form(kit, frame, border, attr,
//      borderAttr) puts one anywhere, with or without a border. Positions in
//      a form count inside its border, without side margins: (0, 0) is the
//      first cell inside the border, or the frame's corner without one.
//   3. Add texts (addText, addCentredText) and fields (addLabelledField of
//      the driver's addLabelledField, or addField here), then set on each field what it
//      needs: setPrompt, setHelp, setProtected, setValidator, and one user
//      datum (the driver's FieldKeyTable or FieldRange).
//   4. Run it: the driver's runForm(form, 0), again from 0 while it
//      returns true. The form is drawn when it is first edited (or by
//      draw()). A field stores what was typed into its buffer when its edit
//      ends and it is valid; a field the user did not change leaves its
//      buffer alone. After changing buffers yourself, call redraw() (all
//      fields) or Field::redraw().
//   5. When Kit::formStopCode is STOP_ACCEPT, copy the buffers where they
//      belong; set formStopCode back to 0; remove() the form (the destructor
//      does too): what lay under it comes back.
//
// While a field is current the kit shows its prompt on the field prompt
// line, draws it in the current-field attribute with the cursor in it, and
// shows messages of a refused value on the error line until the next key.
#pragma once

#include "common/result.h"
#include "confman/kit/border_set.h"
#include "confman/kit/form_keys.h"
#include "confman/kit/screen.h"
#include "confman/kit/user_datum.h"
#include "confman/kit/window.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

class Kit;
class Form;
class Field;

enum class FieldType { INTEGER = 0, TEXT = 1 };

// Says whether the field's text may end its edit; shows its own message
// (Kit::showError) when it may not.
using FieldValidator = std::function<bool(Field&)>;

// The refusal of typing into a protected field.
inline constexpr const char* PROTECTED_FIELD_MESSAGE =
    "This is a protected field - no edit privileges";

class Field {
  public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    Form& form() const { return form_; }
    int row() const { return row_; }
    int column() const { return column_; }
    int width() const { return width_; }
    FieldType type() const { return type_; }

    void setPrompt(std::string prompt) { prompt_ = std::move(prompt); }
    const std::string& prompt() const { return prompt_; }
    void setHelp(std::string help) { help_ = std::move(help); }
    const std::string& help() const { return help_; }
    void setProtected(bool isProtected) { protected_ = isProtected; }
    // At most this many characters may be typed (trailing blanks do not
    // count); a key that would make more beeps. The default: the width.
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_ < 0 ? width_ : std::min(maxLength_, width_); }
    bool isProtected() const { return protected_; }
    // Runs after the kit's type check (the integer check) has passed; none:
    // the type check alone.
    void setValidator(FieldValidator validator) { validator_ = std::move(validator); }
    const FieldValidator& validator() const { return validator_; }

    // The one user datum, of the program's own type (its form driver keeps a
    // key table or a range there); see UserDatum.
    template <class T>
    void setUserData(T* datum) {
        userData_.set(datum);
    }
    template <class T>
    T* userData() const {
        return userData_.get<T>();
    }

    // What the field shows: while it is edited, the typed text without its
    // trailing blanks; otherwise its buffer's value (cut to the width; a
    // number too wide for it is a row of '*' as wide as the field, which
    // typing replaces whole and passing through leaves stored as it is).
    std::string text() const;
    // Puts text into the buffer (an integer field takes it as a number, 0
    // when it is none) and redraws the field.
    void store(std::string_view text);
    // Draws the field from its buffer (or, while edited, from what is typed).
    void redraw();

  private:
    friend class Form;
    Field(Form& form, int row, int column, int width, std::string* text, std::int16_t* number);
    std::string bufferText() const;
    bool numberTooWide() const; // an integer field whose number has more characters than its width

    Form& form_;
    int row_;
    int column_;
    int width_;
    FieldType type_;
    std::string* textBuffer_;
    std::int16_t* numberBuffer_;
    std::string prompt_;
    std::string help_;
    bool protected_ = false;
    int maxLength_ = -1;
    FieldValidator validator_;
    UserDatum userData_;
};

class Form {
  public:
    // The standard form: rows 0-24, columns 0-79, double-line border, attribute 3.
    explicit Form(Kit& kit);
    Form(Kit& kit, Rect frame, BorderSet border, int attr, int borderAttr);
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Kit& kit() const { return kit_; }
    Window& window() { return window_; }
    // Whether removing the form puts back what lay under it (the default).
    void setSavesUnder(bool saves) { window_.setSavesUnder(saves); }
    // The attributes of fields that are not current, and of the current one.
    // The defaults: the form's attribute, and 9 (black on cyan).
    void setFieldAttributes(int normal, int current);

    // Rows and columns of the area inside the border.
    int rows() const;
    int columns() const;

    // A text at (row, column) of the form; attr -1 is the form's attribute.
    void addText(int row, int column, std::string text, int attr = -1);
    // A text centred on a row of the form.
    void addCentredText(int row, std::string text, int attr = -1);

    // A field of `width` columns at (row, column), editing buffer. Nothing
    // (the field is refused) when it would not lie inside the form or its
    // width is below 1. The buffer must outlive the form.
    Field* addField(int row, int column, int width, std::string& buffer);
    Field* addField(int row, int column, int width, std::int16_t& buffer);

    // One user datum of the program's own type for the whole form, kept as
    // Field's is.
    template <class T>
    void setUserData(T* datum) {
        userData_.set(datum);
    }
    template <class T>
    T* userData() const {
        return userData_.get<T>();
    }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) { return *fields_.at(static_cast<std::size_t>(index)); }
    const Field& field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    int indexOf(const Field& field) const;
    // The field being edited, while edit() runs.
    Field* currentField() const { return editing_; }

    // Opens the window when it is not open yet and draws texts and fields.
    void draw();
    bool isDrawn() const { return window_.isOpen(); }
    // Draws every field again from its buffer.
    void redraw();
    // Closes the window: what lay under it comes back.
    void remove();

    // Edits from field n until the edit of one field ends; n is then the
    // index of the field that is now current. Returns the stop code, which
    // is also left in kit().formStopCode. A form without fields gives
    // STOP_ACCEPT at once.
    int edit(int& n);

  private:
    friend class Field;
    struct Text {
        int row;
        int column;
        std::string text;
        int attr;
    };
    Field* add(std::unique_ptr<Field> field);
    void drawField(const Field& field, bool current);

    // Editing of the current field.
    void beginEdit(Field& field);
    // Validates; on success stores and returns true.
    bool finishEdit(Field& field);
    void endEdit(Field& field);
    void placeCursor(const Field& field);
    void typeCharacter(Field& field, int key);
    bool refuseIfProtected(const Field& field);
    // The action of a bound key; returns a stop code, or 0 to go on.
    int act(Field& field, int& n, const FormKey& bound);
    int leaveField(Field& field, int& n, int stopCode, int nextIndex);

    Kit& kit_;
    Window window_;
    int fieldAttr_;
    int currentFieldAttr_;
    std::vector<Text> texts_;
    std::vector<std::unique_ptr<Field>> fields_;
    UserDatum userData_;

    Field* editing_ = nullptr;
    std::string content_; // the field's columns as typed, blank-padded to its width
    int cursor_ = 0;      // 0 ... width; width is just past the last column
    bool touched_ = false;
};

// The kit's integer check of a typed number. Gives the value, or the
// message "Decimal point not allowed.", "Exponential notation not
// allowed.", "Number is too large." (outside -32768 ... 32767) or "Not a
// number.". Blanks around the number are ignored; no digits at all is 0.
j6::Result<std::int16_t> parseFieldNumber(std::string_view text);

// The integer check as a validator: shows the message on the error line.
bool checkIntegerField(Field& field);

// A picture of `width` times `c` ("XXX", "99").
std::string picture(char c, int width);

} // namespace kit
