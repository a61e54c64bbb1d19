// Reading JSON text with the line of every value, so that a fault found
// after parsing can still be told by line and field.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace j6cfg {

using Json = nlohmann::ordered_json;

// Where a value lies in its document, shown as the text form's field names:
// "displayWindow.foreColor", "menus[2].entries[0].title"; "" is the whole.
class FieldPath {
  public:
    FieldPath() = default;
    FieldPath member(std::string_view key) const;
    FieldPath element(std::size_t index) const;
    const std::string& shown() const { return shown_; }

  private:
    explicit FieldPath(std::string shown) : shown_(std::move(shown)) {}
    std::string shown_;
};

// A fault in a text, at a line (1-based) and a field ("" for the whole).
struct TextFault {
    int line = 0;
    std::string field;
    std::string message;

    // "line 12: displayWindow.foreColor: ...".
    std::string shown() const;
};

struct LocatedJson {
    Json root;
    std::unordered_map<std::string, int> lines; // by FieldPath::shown()

    // The line where the value at path begins; that of the nearest enclosing
    // value when path itself is not there (a missing field).
    int lineOf(const FieldPath& path) const;
};

// The deepest nesting a configuration text needs, with room to spare.
inline constexpr std::size_t MAX_JSON_DEPTH = 16;

// Parses text as one JSON value. A syntax error, bytes after the value (a NUL
// byte included), a field given twice in an object, or nesting deeper than
// MAX_JSON_DEPTH gives false and the fault.
bool readLocatedJson(std::string_view text, LocatedJson& out, TextFault& fault);

} // namespace j6cfg
