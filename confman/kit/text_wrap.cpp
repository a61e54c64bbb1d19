#include "confman/kit/text_wrap.h"

namespace kit {

// Wraps one paragraph (no "\n" inside) and appends its lines.
static void wrapParagraph(std::string_view text, std::size_t width,
                          std::vector<std::string>& lines) {
    if (text.empty()) {
        lines.emplace_back();
        return;
    }
    while (!text.empty()) {
        if (text.size() <= width) {
            lines.emplace_back(text);
            return;
        }
        // Break at the last blank that leaves at most width bytes before it.
        std::size_t cut = text.rfind(' ', width);
        if (cut == std::string_view::npos || cut == 0) {
            lines.emplace_back(text.substr(0, width)); // a word longer than a line
            text.remove_prefix(width);
            continue;
        }
        std::size_t end = cut;
        while (end > 0 && text[end - 1] == ' ') {
            --end; // blanks before a break would only pad the line
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(cut + 1);
        // A continuation line starts at its first word.
        const std::size_t word = text.find_first_not_of(' ');
        text.remove_prefix(word == std::string_view::npos ? text.size() : word);
    }
}

std::vector<std::string> wrapText(std::string_view text, int width) {
    std::vector<std::string> lines;
    if (width < 1) {
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos) {
            wrapParagraph(text.substr(start), static_cast<std::size_t>(width), lines);
            break;
        }
        wrapParagraph(text.substr(start, newline - start), static_cast<std::size_t>(width), lines);
        start = newline + 1;
    }
    return lines;
}

} // namespace kit
