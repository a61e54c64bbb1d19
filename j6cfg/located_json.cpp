#include "j6cfg/located_json.h"

#include "common/taken_lines.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace j6cfg {

FieldPath FieldPath::member(std::string_view key) const {
    return FieldPath(shown_.empty() ? std::string(key) : shown_ + "." + std::string(key));
}

FieldPath FieldPath::element(std::size_t index) const {
    return FieldPath(shown_ + "[" + std::to_string(index) + "]");
}

std::string TextFault::shown() const {
    std::string out = "line " + std::to_string(line) + ": ";
    if (!field.empty()) {
        out += field;
        out += ": ";
    }
    return out + message;
}

int LocatedJson::lineOf(const FieldPath& path) const {
    std::string key = path.shown();
    for (;;) {
        if (const auto found = lines.find(key); found != lines.end()) {
            return found->second;
        }
        const std::size_t cut = key.find_last_of(".[");
        if (cut == std::string::npos) {
            const auto whole = lines.find("");
            return whole == lines.end() ? 1 : whole->second;
        }
        key.resize(cut);
    }
}

namespace {

using text_lines::LineCountingIterator;
using text_lines::TakenLines;

// Builds the document from the parser's events and notes each value's line.
class LocatingBuilder {
  public:
    LocatingBuilder(LocatedJson& out, TakenLines& position, TextFault& fault)
        : out_(out), position_(position), fault_(fault) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(Json::number_integer_t value) { return put(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(value); }
    bool number_float(Json::number_float_t value, const std::string&) { return put(value); }
    bool string(std::string& value) { return put(std::move(value)); }
    bool binary(Json::binary_t&) { return false; } // JSON text has none

    bool start_object(std::size_t) { return open(Json::object()); }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }

    bool key(std::string& name) {
        Level& level = stack_.back();
        if (level.value->contains(name)) {
            return fail(level.path.member(name), "given twice");
        }
        level.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& error) {
        // The library's text begins with its own code and position, which
        // the line in front of the message replaces.
        std::string message = error.what();
        const std::size_t from = message.find(": ");
        if (message.rfind("[json.exception.", 0) == 0 && from != std::string::npos) {
            message.erase(0, from + 2);
        }
        fault_ = {lineOfLastTaken(), "", "not valid JSON: " + message};
        return false;
    }

  private:
    int lineOfLastTaken() const { return static_cast<int>(position_.line()); }

    struct Level {
        Json* value;
        FieldPath path;
        std::string key;      // the member being read, in an object
        std::size_t next = 0; // the element being read, in an array
    };

    // The place of the value that comes next, and its path.
    Json* place(FieldPath& path) {
        if (stack_.empty()) {
            path = FieldPath();
            return &out_.root;
        }
        Level& level = stack_.back();
        if (level.value->is_object()) {
            path = level.path.member(level.key);
            return &(*level.value)[level.key];
        }
        path = level.path.element(level.next++);
        level.value->push_back(nullptr);
        return &level.value->back();
    }

    bool put(Json value) {
        FieldPath path;
        Json* at = place(path);
        *at = std::move(value);
        out_.lines[path.shown()] = lineOfLastTaken();
        return true;
    }

    bool open(Json empty) {
        if (stack_.size() >= MAX_JSON_DEPTH) {
            return fail(stack_.back().path, "nested more deeply than a configuration text is");
        }
        FieldPath path;
        Json* at = place(path);
        *at = std::move(empty);
        out_.lines[path.shown()] = lineOfLastTaken();
        stack_.push_back({at, path, {}, 0});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    bool fail(const FieldPath& path, std::string message) {
        fault_ = {lineOfLastTaken(), path.shown(), std::move(message)};
        return false;
    }

    LocatedJson& out_;
    TakenLines& position_;
    TextFault& fault_;
    std::vector<Level> stack_;
};

} // namespace

bool readLocatedJson(std::string_view text, LocatedJson& out, TextFault& fault) {
    out = {};
    // The parser takes a NUL byte for the end of the input, so what follows
    // one would go unread: the text is parsed up to it, and a text that is
    // whole before it is refused for the bytes after it.
    const std::size_t nul = text.find('\0');
    const std::string_view parsed = text.substr(0, nul);
    TakenLines position;
    LocatingBuilder builder(out, position, fault);
    const LineCountingIterator first(parsed.data(), &position);
    const LineCountingIterator last(parsed.data() + parsed.size(), &position);
    if (!Json::sax_parse(first, last, &builder)) {
        return false;
    }
    if (nul != std::string_view::npos) {
        const auto line =
            1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
        fault = {static_cast<int>(line), "", "bytes after the JSON text, from a NUL byte on"};
        out = {};
        return false;
    }
    return true;
}

} // namespace j6cfg
