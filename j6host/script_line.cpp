/*
 * Turns one line of script text into a ScriptLine: nothing to do, a byte to set, or a request with
 * its arguments. parseScriptLine has readToken cut off the first word or quoted string, picks the
 * line's kind from it, then has parseArgument take tokens until the line is used up. One offset
 * into the line, pos, is handed by reference from reader to reader and marks what is still unread.
 * A reader that fails returns false with the reason in error, and parsing stops there.
 */
#include "j6host/script_line.h"

#include "common/cp437.h"
#include "common/hex_digit.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace j6host {

namespace {

// '\r' counts as a blank, so a line ended by CR LF, of which readScriptLine takes off only the LF,
// parses like any other.
bool isBlank(char c) {
    // Most characters are above the blank: one comparison tells.
    return static_cast<unsigned char>(c) <= ' ' &&
           (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// The cast matters: where char is signed, a byte from 0x80 up is negative and would pass the
// comparison.
bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Appends the code page 437 bytes of UTF-8 text to out, or gives false with
// the reason.
bool toCp437(std::string_view utf8, std::string& out, std::string& error) {
    std::size_t bad = 0;
    if (!cp437::appendFromUtf8(out, utf8, &bad)) {
        // Decoding again at the failing offset tells malformed UTF-8 from a valid character that
        // has no code page 437 byte. It works on a copy, so bad still points at the byte to
        // report.
        std::size_t at = bad;
        if (!cp437::decodeUtf8(utf8, at)) {
            // Not echoed: the bytes would garble the message.
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[bad]));
            error = std::string("a text holds the byte ") + byte +
                    ", which is not UTF-8 (the script is read as UTF-8)";
        } else {
            error = "\"" + std::string(utf8) + "\" holds a character that code page 437 lacks";
        }
        return false;
    }
    return true;
}

// Reads a double-quoted string at line[pos] (the opening quote); leaves pos
// after the closing quote. The result is code page 437 bytes, appended to out.
bool readQuoted(std::string_view line, std::size_t& pos, std::string& out, std::string& error) {
    // Plain text is converted a run at a time, while escapes go to out as finished bytes and are
    // never converted. For "a\x9Cb" that is the run a, the byte 0x9C, then the run b.
    ++pos;
    std::size_t runStart = pos; // of the UTF-8 text since the last escape
    auto flush = [&] { return toCp437(line.substr(runStart, pos - runStart), out, error); };
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            const bool ok = flush();
            ++pos;
            return ok;
        }
        if (c != '\\') {
            ++pos;
            continue;
        }
        // The run before the backslash goes out first, or the escaped byte would land ahead of it.
        if (!flush()) {
            return false;
        }
        // A backslash that ends the line has nothing to escape, so the string counts as not
        // closed.
        if (pos + 1 >= line.size()) {
            break;
        }
        const char e = line[pos + 1];
        if (e == '"' || e == '\\') {
            out += e;
            pos += 2;
        } else if (e == 'x' && pos + 3 < line.size() && hex::digitValue(line[pos + 2]) >= 0 &&
                   hex::digitValue(line[pos + 3]) >= 0) {
            // Both digits are required, high one first: \x9C gives 9 * 16 + 12 = 156. With fewer
            // digits the escape is refused as unknown.
            out += static_cast<char>(hex::digitValue(line[pos + 2]) * 16 +
                                     hex::digitValue(line[pos + 3]));
            pos += 4;
        } else {
            error = "unknown escape \\" + std::string(1, e) + " (use \\\", \\\\ or \\xHH)";
            return false;
        }
        // The next run begins after the escape; otherwise the escape's own characters would be
        // converted as text.
        runStart = pos;
    }
    error = "a quoted string is not closed";
    return false;
}

// An integer in decimal or 0x hexadecimal, with an optional minus sign.
template <typename T>
bool parseInteger(std::string_view text, T& out) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // The size test leaves a bare "0x" to the decimal branch, where reading stops at the x and the
    // text is refused.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    std::uint64_t magnitude = 0;
    if (text.empty()) {
        return false;
    }
    // Reading into an unsigned type makes from_chars refuse a sign, so "--5" and "+5" fail. The
    // end must be reached too, which refuses "12a".
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    if (negative) {
        // Bounding the magnitude by the largest int64 keeps the negation from overflowing; the one
        // cost is that the lowest int64 itself is refused.
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        out = -static_cast<T>(magnitude);
    } else {
        if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(magnitude);
    }
    return true;
}

bool parseRanged(std::string_view text, std::int64_t low, std::int64_t high, std::int64_t& out,
                 std::string& error, std::string_view what) {
    // The range is tested only once parsing has succeeded. A number out of range is still left in
    // out, so callers use out only after true.
    if (!parseInteger(text, out) || out < low || out > high) {
        error = std::string(what) + " \"" + std::string(text) + "\" is not a number from " +
                std::to_string(low) + " to " + std::to_string(high);
        return false;
    }
    return true;
}

// One blank-separated token: a word, or a quoted string (quoted is set; text
// holds its bytes). raw is the token as the line writes it.
bool readToken(std::string_view line, std::size_t& pos, std::string_view& raw, bool& quoted,
               std::string& text, std::string& error) {
    quoted = false;
    text.clear();
    const std::size_t start = pos;
    // The caller has skipped the blanks and checked that pos is inside the line. Only a quote at
    // the start of a token opens a string; in ab"c it is an ordinary character. For a word, text
    // stays empty and the caller converts raw itself.
    if (line[pos] == '"') {
        quoted = true;
        if (!readQuoted(line, pos, text, error)) {
            return false;
        }
        if (pos < line.size() && !isBlank(line[pos])) {
            error = "a quoted string must be followed by a blank";
            return false;
        }
        raw = line.substr(start, pos - start);
        return true;
    }
    while (pos < line.size() && !isBlank(line[pos])) {
        ++pos;
    }
    raw = line.substr(start, pos - start);
    return true;
}

// One argument; text is room for its bytes, kept from one argument to the next.
bool parseArgument(std::string_view line, std::size_t& pos, Arg& arg, std::string& text,
                   std::string& error) {
    std::string_view word;
    bool quoted = false;
    if (!readToken(line, pos, word, quoted, text, error)) {
        return false;
    }
    // Quoted tokens are settled before the prefixes are looked at, so "int:5" in quotes is a
    // string and not a number.
    if (quoted) {
        arg.setString(text);
        return true;
    }
    std::int64_t n = 0;
    if (word.starts_with("int:")) {
        // The range joins the signed and the unsigned 16-bit ranges, so a script may write either
        // -1 or 65535. long: does the same for 32 bits.
        if (!parseRanged(word.substr(4), -32768, 65535, n, error, "int:")) {
            return false;
        }
        arg = Arg::int16(static_cast<std::int32_t>(n));
        return true;
    }
    if (word.starts_with("long:")) {
        if (!parseRanged(word.substr(5), -2147483648LL, 4294967295LL, n, error, "long:")) {
            return false;
        }
        arg = Arg::long32(n);
        return true;
    }
    if (word.starts_with("real:")) {
        const std::string_view number = word.substr(5);
        float f = 0;
        const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), f);
        if (number.empty() || ec != std::errc{} || end != number.data() + number.size()) {
            // A number too large, such as 1e99, is consumed whole but reported out of range, and
            // gets its own message; 1e99x stops early and is simply not a number.
            error = "real: \"" + std::string(number) + "\" " +
                    (ec == std::errc::result_out_of_range && end == number.data() + number.size()
                         ? "is beyond the range of a single-precision real"
                         : "is not a number");
            return false;
        }
        arg = Arg::real(f);
        return true;
    }
    if (word.starts_with("kind5:")) {
        std::string& bytes = text;
        // readToken took this token for a word and stopped at the first blank, perhaps inside the
        // quotes. So the offset of the quote is worked out and the string read again: for kind5:"a
        // b" at offset 4, the word is 8 long, pos is 12, and 12 - 8 + 6 = 10 is the quote.
        if (word.size() > 6 && word[6] == '"') {
            // kind5:"quoted text": read the quoted part from the line itself.
            std::size_t at = pos - word.size() + 6;
            if (!readQuoted(line, at, bytes, error)) {
                return false;
            }
            if (at < line.size() && !isBlank(line[at])) {
                error = "a quoted string must be followed by a blank";
                return false;
            }
            // Moves past the closing quote, so that the rest of the string is not read as further
            // arguments.
            pos = at;
        } else if (!toCp437(word.substr(6), bytes, error)) {
            return false;
        }
        arg.setString(bytes, TYPE_KIND5);
        return true;
    }
    if (isAscii(word)) {
        // The common case: the word is its own code page 437 text.
        arg.setString(word);
        return true;
    }
    // toCp437 appends; readToken has left text empty, so it ends up with this word alone.
    if (!toCp437(word, text, error)) {
        return false;
    }
    arg.setString(text);
    return true;
}

void skipBlanks(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && isBlank(line[pos])) {
        ++pos;
    }
}

// An empty line that keeps the room of the last one's name and arguments.
void reset(ScriptLine& line) {
    line.kind = ScriptLine::Kind::SKIP;
    line.value = 0;
    line.request.codeForm = false;
    line.request.code = 0;
    line.request.name.clear();
    // Arguments move to spareArgs and nextArg takes them back from its end, so the two vectors
    // together hold no more than the longest request so far needed.
    for (Arg& arg : line.request.args) {
        line.spareArgs.push_back(std::move(arg));
    }
    line.request.args.clear();
}

// The next argument of the line, in the room of an earlier one when there is one.
Arg& nextArg(ScriptLine& line) {
    if (line.spareArgs.empty()) {
        return line.request.args.emplace_back();
    }
    // The argument still carries its earlier value until parseArgument sets it.
    line.request.args.push_back(std::move(line.spareArgs.back()));
    line.spareArgs.pop_back();
    return line.request.args.back();
}

} // namespace

bool parseScriptLine(std::string_view line, ScriptLine& out, std::string& error) {
    reset(out);
    std::size_t pos = 0;
    skipBlanks(line, pos);
    // A semicolon opens a comment only as the first character after the blanks; further on it is
    // part of an argument.
    if (pos == line.size() || line[pos] == ';') {
        return true;
    }
    std::string_view raw;
    std::string& name = out.request.name;
    bool quoted = false;
    if (!readToken(line, pos, raw, quoted, name, error)) {
        return false;
    }
    // Quotes turn the special meaning of ! and # off, so a request whose name begins with either
    // can still be sent.
    if (!quoted && (raw == "!options" || raw == "!abort")) {
        skipBlanks(line, pos);
        std::size_t end = pos;
        while (end < line.size() && !isBlank(line[end])) {
            ++end;
        }
        std::int64_t n = 0;
        // With no number on the line the text is empty, which parseRanged refuses.
        if (!parseRanged(line.substr(pos, end - pos), 0, 255, n, error, raw)) {
            return false;
        }
        pos = end;
        skipBlanks(line, pos);
        if (pos != line.size()) {
            error = std::string(raw) + " takes one number and nothing else";
            return false;
        }
        out.kind = raw == "!options" ? ScriptLine::Kind::SET_OPTIONS : ScriptLine::Kind::SET_ABORT;
        out.value = static_cast<std::uint8_t>(n);
        return true;
    }
    if (!quoted && raw.starts_with('!')) {
        error =
            "unknown directive " + std::string(raw) + " (the directives are !options and !abort)";
        return false;
    }
    // The kind is set before the arguments are read, so after a false return out may hold half a
    // request and must not be sent.
    out.kind = ScriptLine::Kind::SEND;
    if (!quoted && raw.starts_with('#')) {
        std::int64_t code = 0;
        // For #0xFA the text after the # is 0xFA, which gives code 250.
        if (!parseRanged(raw.substr(1), 0, 255, code, error, "the code")) {
            return false;
        }
        out.request.codeForm = true;
        out.request.code = static_cast<std::uint8_t>(code);
    } else {
        if (!quoted && isAscii(raw)) {
            name.assign(raw);
        } else if (!quoted && !toCp437(raw, name, error)) {
            return false;
        }
        if (name.empty() || name[0] == 0) {
            error = "a request name must not be empty or begin with a 0 byte";
            return false;
        }
        // The length is that of the converted name: an é takes two bytes in UTF-8 but counts as
        // one here.
        if (name.size() > 17) {
            error = "the request name \"" + std::string(raw) + "\" is longer than 17 bytes";
            return false;
        }
    }
    std::string text;
    for (;;) {
        skipBlanks(line, pos);
        if (pos == line.size()) {
            break;
        }
        // Tested only when another token follows, so trailing blanks after argument 127 are
        // accepted.
        if (out.request.args.size() == 127) {
            error = "a request has at most 127 arguments";
            return false;
        }
        if (!parseArgument(line, pos, nextArg(out), text, error)) {
            return false;
        }
    }
    return true;
}

} // namespace j6host
