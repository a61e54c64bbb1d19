/*
 * Renders a request and its Reply, as lines of text or as one JSON object, and offers the
 * formatting of reals, quoted text and JSON strings on its own. appendText and appendJson open a
 * TextBuffer over the caller's string and add to what it holds, and the put helpers write their
 * pieces through that buffer. Shown texts and string values are code page 437 bytes and are
 * converted to UTF-8 on the way, while the request is passed on without conversion. Both formats
 * consult statusKnown before printing a status.
 */
#include "j6host/reply_format.h"

#include "common/cp437.h"
#include "j6host/text_buffer.h"

#include <array>
#include <charconv>
#include <cmath>

namespace j6host {

namespace {

// Every outcome of a long script passes through here, so each piece is put
// into the one output text instead of being made on its own.

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr char LOWER_HEX_DIGITS[] = "0123456789abcdef";

void putDigits(TextBuffer& out, long long n) {
    constexpr std::size_t LONGEST = 20; // "-9223372036854775808"
    char* text = out.room(LONGEST);
    // LONGEST holds every long long, so to_chars cannot run out of room and its error code is not
    // looked at. Only the characters written are committed.
    out.commit(static_cast<std::size_t>(std::to_chars(text, text + LONGEST, n).ptr - text));
}

void putNumber(TextBuffer& out, long long n) {
    // Statuses, counts, slots and types are mostly one digit.
    if (n >= 0 && n < 10) {
        out.put(static_cast<char>('0' + n));
    } else {
        putDigits(out, n);
    }
}

// Goes from the top four bits down and keeps leading zeros: 0x01AF gives 0, 1, A, F.
void putHex4(TextBuffer& out, std::uint16_t v) {
    for (int shift = 12; shift >= 0; shift -= 4) {
        out.put(HEX_DIGITS[(v >> shift) & 0xF]);
    }
}

// A whole number below 2^24 in magnitude whose last digit is not 0 is its
// own shortest form, which then needs no search: a decimal of fewer digits
// lies at least 1 away, beyond the half unit that reads back as the same
// single, and the exponent form is longer.
bool putWholeReal(TextBuffer& out, float value) {
    constexpr float EXACT_LIMIT = 16777216.0f; // 2^24
    // The range test is negated so that NaN, which fails both comparisons, is turned away too:
    // casting it to an integer would be undefined.
    if (!(value > -EXACT_LIMIT && value < EXACT_LIMIT)) {
        return false;
    }
    const auto n = static_cast<std::int32_t>(value);
    // The cast drops a fraction, so 2.5 becomes 2 and no longer matches. Zero counts as ending in
    // 0 and is left to to_chars, which keeps the sign of -0; so is 100000, whose shortest form is
    // 1e+05.
    if (static_cast<float>(n) != value || n % 10 == 0) {
        return false;
    }
    putNumber(out, n);
    return true;
}

void putReal(TextBuffer& out, float value) {
    if (putWholeReal(out, value)) {
        return;
    }
    // Gives every NaN one spelling, whatever its sign or payload, which to_chars might otherwise
    // show.
    if (std::isnan(value)) {
        out.put("nan");
        return;
    }
    constexpr std::size_t ROOM = 64;
    char* text = out.room(ROOM);
    const auto [end, ec] = std::to_chars(text, text + ROOM, value);
    if (ec == std::errc{}) {
        out.commit(static_cast<std::size_t>(end - text));
    } else {
        out.put('?');
    }
}

bool isControl(std::uint8_t b) {
    return b < 0x20 || b == 0x7F;
}

// The bytes that a quoted text shows as themselves: printable ASCII but the
// quote and the backslash.
constexpr std::array<bool, 256> QUOTES_AS_ITSELF = [] {
    std::array<bool, 256> itself{};
    for (int b = 0x20; b < 0x7F; ++b) {
        itself[b] = b != '"' && b != '\\';
    }
    return itself;
}();

bool quotesAsItself(std::uint8_t b) {
    return QUOTES_AS_ITSELF[b];
}

// Copies each run of plain bytes in one piece, then deals with the single byte that ended it. A
// newline comes out as \x0A, so a quoted value stays on one line.
void putQuoted(TextBuffer& out, std::string_view bytes) {
    out.put('"');
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        while (pos < bytes.size() && quotesAsItself(static_cast<std::uint8_t>(bytes[pos]))) {
            ++pos;
        }
        out.put(bytes.substr(start, pos - start));
        if (pos == bytes.size()) {
            break;
        }
        const char c = bytes[pos++];
        const auto b = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            out.put('\\');
            out.put(c);
        } else if (isControl(b)) {
            out.put("\\x");
            out.put(HEX_DIGITS[b >> 4]);
            out.put(HEX_DIGITS[b & 0xF]);
        } else {
            // Only bytes from 0x80 up get here, as the runs and the branches above take all the
            // others. Byte 0x82, for one, becomes the two UTF-8 bytes of é.
            cp437::appendUtf8(out.flushed(), cp437::toUnicode(b));
        }
    }
    out.put('"');
}

void putJsonString(TextBuffer& out, std::string_view utf8) {
    out.put('"');
    for (const char c : utf8) {
        const auto b = static_cast<std::uint8_t>(c);
        switch (c) {
        case '"':
            out.put("\\\"");
            break;
        case '\\':
            out.put("\\\\");
            break;
        case '\n':
            out.put("\\n");
            break;
        case '\r':
            out.put("\\r");
            break;
        case '\t':
            out.put("\\t");
            break;
        default:
            if (isControl(b)) {
                out.put("\\u00");
                out.put(LOWER_HEX_DIGITS[b >> 4]);
                out.put(LOWER_HEX_DIGITS[b & 0xF]);
            } else {
                out.put(c);
            }
        }
    }
    out.put('"');
}

void putJsonText(TextBuffer& out, std::string_view bytes) {
    // Control bytes must stay controls here rather than become the code page's glyphs, so that
    // putJsonString can escape a newline as \n.
    putJsonString(out, cp437::toUtf8(bytes, cp437::Controls::AS_CONTROLS));
}

// Whether reply.status is worth printing. A program that ended counts only with return code 0;
// appendText then says "no hand-back" for other codes, and appendJson writes null.
bool statusKnown(const Reply& r) {
    return r.outcome == Outcome::HANDED_BACK || r.outcome == Outcome::ABORTED ||
           (r.outcome == Outcome::PROGRAM_ENDED && r.returnCode == 0);
}

void putMissingValue(TextBuffer& out, const Result& r) {
    // With a type in the known range, the address is given as the reason the value is missing;
    // otherwise the type itself is.
    if (r.type >= TYPE_INT16 && r.type <= TYPE_KIND5) {
        out.put("no value: ");
        putHex4(out, r.at.segment);
        out.put(':');
        putHex4(out, r.at.offset);
        out.put(" leaves the area");
        return;
    }
    out.put("no value: type ");
    putNumber(out, r.type);
    out.put(" is not one of 1 to 5");
}

void putTextValue(TextBuffer& out, const Value& v) {
    if (const auto* i = std::get_if<std::int16_t>(&v)) {
        putNumber(out, *i);
    } else if (const auto* l = std::get_if<std::int32_t>(&v)) {
        putNumber(out, *l);
    } else if (const auto* f = std::get_if<float>(&v)) {
        putReal(out, *f);
    } else {
        // The last branch takes for granted that a string is the only alternative left: std::get
        // throws on anything else, so a new alternative of Value needs its own branch above.
        putQuoted(out, std::get<std::string>(v));
    }
}

void putJsonValue(TextBuffer& out, const Value& v) {
    if (const auto* f = std::get_if<float>(&v)) {
        // JSON has no literal for infinity or NaN, so those are written as strings such as "inf";
        // finite reals stay bare numbers.
        const bool finite = std::isfinite(*f);
        if (!finite) {
            out.put('"');
        }
        putReal(out, *f);
        if (!finite) {
            out.put('"');
        }
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        putJsonText(out, *s);
    } else {
        putTextValue(out, v);
    }
}

} // namespace

std::string formatReal(float value) {
    std::string out;
    {
        // The inner block ends the buffer's life before out is returned, so no text is still
        // waiting in it. The three functions below do the same.
        TextBuffer text(out);
        putReal(text, value);
    }
    return out;
}

std::string quoteText(std::string_view bytes) {
    std::string out;
    {
        TextBuffer text(out);
        putQuoted(text, bytes);
    }
    return out;
}

std::string jsonString(std::string_view utf8) {
    std::string out;
    {
        TextBuffer text(out);
        putJsonString(text, utf8);
    }
    return out;
}

std::string jsonText(std::string_view bytes) {
    std::string out;
    {
        TextBuffer text(out);
        putJsonText(text, bytes);
    }
    return out;
}

void appendText(std::string& to, std::string_view request, const Reply& reply) {
    TextBuffer out(to);
    out.put("> ");
    out.put(request);
    out.put('\n');
    for (const std::string& shown : reply.shown) {
        cp437::appendToUtf8(out.flushed(), shown, cp437::Controls::AS_CONTROLS);
        // The empty test comes first because back() on an empty string is undefined. An empty
        // shown text therefore prints as a blank line, and one that ends in a newline gets no
        // second.
        if (shown.empty() || shown.back() != '\n') {
            out.put('\n');
        }
    }
    switch (reply.outcome) {
    case Outcome::HANDED_BACK:
        out.put("status ");
        putNumber(out, reply.status);
        out.put(", count ");
        putNumber(out, reply.count);
        out.put('\n');
        for (const Result& r : reply.results) {
            out.put("slot ");
            putNumber(out, r.slot);
            out.put(", type ");
            putNumber(out, r.type);
            out.put(": ");
            if (r.value) {
                putTextValue(out, *r.value);
            } else {
                putMissingValue(out, r);
            }
            out.put('\n');
        }
        break;
    case Outcome::PROGRAM_ENDED:
        // With return code 0 the line carries both the status and the return code; with any other
        // code the status is left out.
        if (statusKnown(reply)) {
            out.put("status ");
            putNumber(out, reply.status);
            out.put("; ");
        } else {
            out.put("no hand-back; ");
        }
        out.put("dbaux ended with return code ");
        putNumber(out, reply.returnCode);
        out.put('\n');
        break;
    case Outcome::ABORTED:
        out.put("status ");
        putNumber(out, reply.status);
        out.put("; dbaux aborted\n");
        break;
    case Outcome::DIED:
    case Outcome::TIMED_OUT:
        out.put("no hand-back; ");
        out.put(reply.error);
        out.put('\n');
        break;
    case Outcome::LINK_ERROR:
        out.put("link error: ");
        out.put(reply.error);
        out.put('\n');
        break;
    case Outcome::NOT_SENT:
        out.put("not sent: ");
        out.put(reply.error);
        out.put('\n');
        break;
    }
}

// Writes the same five keys for every outcome, with null for a status or count that does not
// apply, so a reader of the output need not test for missing keys. No newline follows the object.
void appendJson(std::string& to, std::string_view request, const Reply& reply) {
    TextBuffer out(to);
    out.put("{\"request\": ");
    putJsonString(out, request);
    out.put(", \"status\": ");
    if (statusKnown(reply)) {
        putNumber(out, reply.status);
    } else {
        out.put("null");
    }
    out.put(", \"count\": ");
    // Narrower than the test for the status: an aborted request has a status but no count.
    if (reply.outcome == Outcome::HANDED_BACK) {
        putNumber(out, reply.count);
    } else {
        out.put("null");
    }
    out.put(", \"results\": [");
    bool first = true;
    for (const Result& r : reply.results) {
        if (!first) {
            out.put(", ");
        }
        first = false;
        out.put("{\"slot\": ");
        putNumber(out, r.slot);
        out.put(", \"type\": ");
        putNumber(out, r.type);
        out.put(", \"value\": ");
        // A missing value becomes null without the reason that the text form gives; slot and type
        // are still there.
        if (r.value) {
            putJsonValue(out, *r.value);
        } else {
            out.put("null");
        }
        out.put('}');
    }
    out.put("], \"shown\": [");
    first = true;
    for (const std::string& shown : reply.shown) {
        if (!first) {
            out.put(", ");
        }
        first = false;
        putJsonText(out, shown);
    }
    out.put("]}");
}

} // namespace j6host
