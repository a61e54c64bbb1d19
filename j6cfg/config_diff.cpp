/*
 * Compares two JSON configurations and gives one line of text for each difference. compare walks
 * both values together, extending the path at each step and adding to one shared list: objects are
 * matched by key, arrays by position, and everything else as a whole value.
 */
#include "j6cfg/config_diff.h"

#include <algorithm>

namespace j6cfg {

namespace {

// Indent -1 keeps the value on one line, and the replace handler puts a substitute character for
// invalid UTF-8, where the default would throw.
std::string shown(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A menu or an entry by its title, anything else as it is written.
std::string summary(const Json& value) {
    if (value.is_object() && value.contains("title")) {
        const Json& title = value["title"];
        // A title may itself be a text with kept bytes; then only its "text" part is shown.
        return shown(title.is_object() && title.contains("text") ? title["text"] : title);
    }
    std::string text = shown(value);
    constexpr std::size_t SHOWN = 60;
    // 60 bytes are shown in full; 61 are cut to 60 and followed by three dots.
    if (text.size() > SHOWN) {
        text.resize(SHOWN);
        text += "...";
    }
    return text;
}

// True for a text with kept bytes: compared as one value, like a plain text.
bool isText(const Json& value) {
    return value.is_object() && value.contains("text");
}

void compare(const Json& before, const Json& after, const FieldPath& path,
             std::vector<std::string>& lines) {
    if (before.is_object() && after.is_object() && !isText(before) && !isText(after)) {
        for (const auto& [key, value] : before.items()) {
            if (after.contains(key)) {
                compare(value, after[key], path.member(key), lines);
            } else {
                lines.push_back(path.member(key).shown() + ": only in the first (" +
                                summary(value) + ")");
            }
        }
        for (const auto& [key, value] : after.items()) {
            if (!before.contains(key)) {
                lines.push_back(path.member(key).shown() + ": only in the second (" +
                                summary(value) + ")");
            }
        }
        return;
    }
    if (before.is_array() && after.is_array()) {
        // Elements are matched by index, not by content: [a, b] against [x, a, b] gives a -> x, b
        // -> a, and a third element only in the second.
        const std::size_t common = std::min(before.size(), after.size());
        for (std::size_t i = 0; i < common; ++i) {
            compare(before[i], after[i], path.element(i), lines);
        }
        for (std::size_t i = common; i < before.size(); ++i) {
            lines.push_back(path.element(i).shown() + ": only in the first (" + summary(before[i]) +
                            ")");
        }
        for (std::size_t i = common; i < after.size(); ++i) {
            lines.push_back(path.element(i).shown() + ": only in the second (" + summary(after[i]) +
                            ")");
        }
        return;
    }
    // Also reached when the two kinds differ, such as an object against a number, and for texts
    // with kept bytes; both values are then printed whole.
    if (before != after) {
        lines.push_back(path.shown() + ": " + shown(before) + " -> " + shown(after));
    }
}

} // namespace

// An empty list means that no difference was found.
std::vector<std::string> diffConfigs(const Json& before, const Json& after) {
    std::vector<std::string> lines;
    compare(before, after, FieldPath(), lines);
    return lines;
}

} // namespace j6cfg
