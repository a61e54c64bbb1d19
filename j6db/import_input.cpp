// The readers of CSV and JSON rows.
#include "j6db/import_input.h"

#include "common/taken_lines.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace j6db {

namespace {

// Turns the text of an import into calls of a RowSink. readRows drops the byte-order mark and
// picks the reader: readCsv pulls records out of CsvReader one at a time, while for JSON the
// nlohmann parser pushes its events into RowEvents, which gathers one object and hands it on as a
// row. Either way a column is told to the sink before the first row that carries it. Faults of the
// text and refused columns are returned; a stop asked for by the sink gives nullopt, so the caller
// must ask the sink as well.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Left in place, the mark would become part of the first CSV column name.
std::string_view withoutMark(std::string_view text) {
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    return text;
}

// ---- CSV ----

class CsvReader {
  public:
    explicit CsvReader(std::string_view text) : text_(text) {}

    // The next record's fields into fields_ (count_ of them); false at the
    // end of the text or on a fault (fault_ then holds it).
    bool next() {
        // A line end that closes the text starts no further record, so "a\n" is one record,
        // whereas an empty line in the middle is a record of one empty field.
        if (at_ >= text_.size()) {
            return false;
        }
        recordLine_ = line_;
        count_ = 0;
        for (;;) {
            // The strings of earlier records are reused and count_ tells how many belong to this
            // one, so views got from fields() hold only until next() is called again.
            if (count_ == fields_.size()) {
                fields_.emplace_back();
            }
            std::string& field = fields_[count_++];
            field.clear();
            if (at_ < text_.size() && text_[at_] == '"') {
                if (!quoted(field)) {
                    return false;
                }
            } else {
                const std::size_t end = text_.find_first_of(",\n", at_);
                std::size_t stop = end == std::string_view::npos ? text_.size() : end;
                std::size_t textEnd = stop;
                // The CR goes only before an LF or at the end of the text; in "a\r,b" it stays
                // part of the first field.
                if (textEnd > at_ && text_[textEnd - 1] == '\r' &&
                    (end == std::string_view::npos || text_[end] == '\n')) {
                    --textEnd; // the CR of a CR LF
                }
                field.assign(text_.substr(at_, textEnd - at_));
                at_ = stop;
            }
            // A text ending in a comma still gets its last field: for "a," the comma moves at_ to
            // the end, the loop adds an empty second field, and only then is the record returned.
            if (at_ >= text_.size()) {
                return true;
            }
            if (text_[at_] == ',') {
                ++at_;
                continue;
            }
            // A line end: LF, or the CR LF a quoted field left before it.
            if (text_[at_] == '\r') {
                ++at_;
            }
            ++at_;
            ++line_;
            return true;
        }
    }

    std::span<const std::string> fields() const { return {fields_.data(), count_}; }
    std::size_t recordLine() const { return recordLine_; }
    const std::optional<InputFault>& fault() const { return fault_; }

  private:
    // Enters with at_ on the opening quote and on success leaves it just past the closing one. The
    // text is copied in parts, each up to the next quote: "a""b" gives a, then one quote for the
    // doubled pair, then b. Line ends inside are counted here, since next() counts only those that
    // end a record.
    bool quoted(std::string& field) {
        const std::size_t openedOn = line_;
        ++at_;
        for (;;) {
            const std::size_t quote = text_.find('"', at_);
            if (quote == std::string_view::npos) {
                fault_ = InputFault{openedOn, "", "a quoted field is not closed"};
                return false;
            }
            const std::string_view part = text_.substr(at_, quote - at_);
            for (const char c : part) {
                line_ += c == '\n';
            }
            field.append(part);
            at_ = quote + 1;
            if (at_ < text_.size() && text_[at_] == '"') {
                field.push_back('"');
                ++at_;
                continue;
            }
            break;
        }
        // A CR counts as a line end only with an LF after it; next() relies on this when it steps
        // over the CR and then one more character.
        const bool endsField =
            at_ >= text_.size() || text_[at_] == ',' || text_[at_] == '\n' ||
            (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n');
        if (!endsField) {
            fault_ = InputFault{line_, "", "text follows the closing quote of a field"};
            return false;
        }
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t line_ = 1;
    std::size_t recordLine_ = 1;
    std::vector<std::string> fields_;
    std::size_t count_ = 0;
    std::optional<InputFault> fault_;
};

std::optional<InputFault> readCsv(std::string_view text, RowSink& sink) {
    CsvReader reader(text);
    if (!reader.next()) {
        return reader.fault() ? reader.fault()
                              : InputFault{1, "",
                                           "the text is empty: a header row of column "
                                           "names is needed"};
    }
    const std::vector<std::string> names(reader.fields().begin(), reader.fields().end());
    for (const std::string& name : names) {
        if (std::optional<InputFault> refused = sink.column(1, name)) {
            return refused;
        }
    }
    // One array serves all the rows. Each text points into the reader's strings and is good only
    // during the call of row().
    std::vector<InputValue> values(names.size());
    while (reader.next()) {
        const std::span<const std::string> fields = reader.fields();
        if (fields.size() != names.size()) {
            return InputFault{reader.recordLine(), "",
                              std::to_string(fields.size()) +
                                  (fields.size() == 1 ? " value" : " values") +
                                  ", but the header row names " + std::to_string(names.size()) +
                                  (names.size() == 1 ? " column" : " columns")};
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            values[i] = InputValue{InputValue::TEXT, fields[i]};
        }
        // The sink keeps its own faults, so a stop it asks for is not returned as a fault of the
        // text.
        if (!sink.row(reader.recordLine(), values)) {
            return std::nullopt;
        }
    }
    return reader.fault();
}

// ---- JSON ----

using Json = nlohmann::json;

using LineCounter = text_lines::TakenLines;
using text_lines::LineCountingIterator;

// Turns the parser's events into rows: the top level is an array of objects
// (or, for JSON lines, one object); each object's members are values.
class RowEvents {
  public:
    RowEvents(RowSink& sink, LineCounter& lines, bool oneObject)
        : sink_(sink), lines_(lines), oneObject_(oneObject) {}

    bool null() { return value(InputValue::NONE, {}); }
    bool boolean(bool v) { return value(InputValue::BOOLEAN, v ? "true" : "false"); }
    bool number_integer(Json::number_integer_t v) {
        number_ = std::to_string(v);
        return value(InputValue::NUMBER, number_);
    }
    bool number_unsigned(Json::number_unsigned_t v) {
        number_ = std::to_string(v);
        return value(InputValue::NUMBER, number_);
    }
    bool number_float(Json::number_float_t, const std::string& text) {
        // The number's text is kept rather than the double, so 1.50 does not turn into 1.5. An
        // integer too large for 64 bits arrives here as well.
        number_ = text;
        return value(InputValue::NUMBER, number_);
    }
    bool string(std::string& v) {
        number_ = std::move(v);
        return value(InputValue::TEXT, number_);
    }
    bool binary(Json::binary_t&) { return false; }

    bool start_object(std::size_t) {
        // depth_ counts the open containers: a row opens at depth 1 inside the top array, or at
        // depth 0 when each line is an object.
        if (depth_ == (oneObject_ ? 0u : 1u)) {
            ++depth_;
            rowLine_ = lines_.line();
            // Each column known so far starts as ABSENT, so a value of an earlier object does not
            // carry over to one that leaves it out.
            for (InputValue& v : values_) {
                v = InputValue{};
            }
            texts_.assign(values_.size(), std::string());
            given_.assign(values_.size(), false);
            return true;
        }
        return notAValue(depth_ == 0 ? "the text must be an array of objects"
                                     : "an object is not a value of a field");
    }
    bool end_object() {
        --depth_;
        // The views are set only now, when the row can gain no more columns: a new key may make
        // texts_ grow and move its strings, which would leave earlier views dangling.
        for (std::size_t i = 0; i < values_.size(); ++i) {
            if (given_[i]) {
                values_[i].text = texts_[i];
            }
        }
        // Returning false makes the parser quit without a parse_error event; stopped_ lets
        // parseJson tell this from a fault.
        stopped_ = !sink_.row(rowLine_, values_);
        return !stopped_;
    }
    bool start_array(std::size_t) {
        if (depth_ == 0 && !oneObject_) {
            ++depth_;
            return true;
        }
        return notAValue(oneObject_ && depth_ == 0 ? "a line must hold one object"
                         : depth_ == 1             ? "an element of the array is not an object"
                                                   : "an array is not a value of a field");
    }
    bool end_array() {
        --depth_;
        return true;
    }
    bool key(std::string& name) {
        // Columns are found by exact spelling and numbered by first appearance in the whole text.
        // If the first object has only A and the second only B, the first row has one value and
        // the second two, with A ABSENT.
        auto found = columns_.find(name);
        if (found == columns_.end()) {
            if (std::optional<InputFault> refused = sink_.column(lines_.line(), name)) {
                fault_ = refused;
                return false;
            }
            found = columns_.emplace(name, values_.size()).first;
            values_.emplace_back();
            texts_.emplace_back();
            given_.push_back(false);
        }
        current_ = found->second;
        if (given_[current_]) {
            fault_ = InputFault{lines_.line(), name, "given twice in one object"};
            return false;
        }
        currentName_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        std::string message = error.what();
        const std::size_t from = message.find(": ");
        if (message.rfind("[json.exception.", 0) == 0 && from != std::string::npos) {
            message.erase(0, from + 2);
        }
        fault_ = InputFault{lines_.line(), "", "not valid JSON: " + message};
        return false;
    }

    const std::optional<InputFault>& fault() const { return fault_; }
    bool stopped() const { return stopped_; }

  private:
    // Takes a value only directly inside a row: with an array on top, the 5 of [5] arrives at
    // depth 1 instead of 2 and is refused, as is a bare 5 at depth 0.
    bool value(InputValue::Kind kind, std::string_view text) {
        if (depth_ != (oneObject_ ? 1u : 2u)) {
            return notAValue(depth_ == 0 ? (oneObject_ ? "a line must hold one object"
                                                       : "the text must be an array of objects")
                                         : "an element of the array is not an object");
        }
        values_[current_].kind = kind;
        texts_[current_].assign(text);
        given_[current_] = true;
        return true;
    }

    bool notAValue(const char* what) {
        fault_ =
            InputFault{lines_.line(), depth_ >= (oneObject_ ? 1u : 2u) ? currentName_ : "", what};
        return false;
    }

    RowSink& sink_;
    LineCounter& lines_;
    bool oneObject_;
    std::size_t depth_ = 0;
    std::size_t rowLine_ = 0;
    std::unordered_map<std::string, std::size_t> columns_;
    std::vector<InputValue> values_;
    std::vector<std::string> texts_;
    std::vector<bool> given_;
    std::size_t current_ = 0;
    std::string currentName_;
    std::string number_;
    std::optional<InputFault> fault_;
    bool stopped_ = false;
};

// Parses one JSON text that starts on line firstLine.
std::optional<InputFault> parseJson(std::string_view text, std::size_t firstLine, RowEvents& events,
                                    LineCounter& lines) {
    lines.startAt(firstLine);
    const LineCountingIterator first(text.data(), &lines);
    const LineCountingIterator last(text.data() + text.size(), &lines);
    // False from sax_parse can also mean that the sink wanted no more rows, which is not a fault.
    if (!Json::sax_parse(first, last, &events) && !events.stopped()) {
        return events.fault() ? events.fault() : InputFault{lines.line(), "", "not valid JSON"};
    }
    return std::nullopt;
}

std::optional<InputFault> readJson(std::string_view text, RowSink& sink) {
    LineCounter lines;
    RowEvents events(sink, lines, false);
    return parseJson(text, 1, events, lines);
}

std::optional<InputFault> readJsonLines(std::string_view text, RowSink& sink) {
    LineCounter lines;
    // One RowEvents for the whole text keeps the column numbers the same from line to line.
    RowEvents events(sink, lines, true);
    std::size_t line = 1;
    for (std::size_t at = 0; at < text.size(); ++line) {
        // For "{}\n{}" at goes 0, 3, 6: with no further LF, end is the size 5, and end + 1 ends
        // the loop.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view one = text.substr(at, end - at);
        at = end + 1;
        // Blank lines are skipped yet still counted, as the loop's ++line runs on continue. A CR
        // before the LF needs no cutting, since JSON takes it as white space.
        if (one.find_first_not_of(" \t\r") == std::string_view::npos) {
            continue;
        }
        if (std::optional<InputFault> fault = parseJson(one, line, events, lines)) {
            return fault;
        }
        if (events.stopped()) {
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<InputFault> readRows(InputFormat format, std::string_view text, RowSink& sink) {
    text = withoutMark(text);
    switch (format) {
    case InputFormat::CSV:
        return readCsv(text, sink);
    case InputFormat::JSON:
        return readJson(text, sink);
    case InputFormat::JSON_LINES:
        return readJsonLines(text, sink);
    }
    return std::nullopt;
}

} // namespace j6db
