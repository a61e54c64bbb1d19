#include "j6host/reply_format.h"

#include "common/cp437.h"

#include <charconv>
#include <cmath>

namespace j6host {

namespace {

// Every outcome of a long script passes through here, so each piece is
// appended to the one output text instead of being made on its own.

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
constexpr char LOWER_HEX_DIGITS[] = "0123456789abcdef";

void appendNumber(std::string& out, long long n) {
    // Statuses, counts, slots and types are mostly one digit.
    if (n >= 0 && n < 10) {
        out += static_cast<char>('0' + n);
        return;
    }
    char text[24];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, n);
    out.append(text, end);
}

void appendHex4(std::string& out, std::uint16_t v) {
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += HEX_DIGITS[(v >> shift) & 0xF];
    }
}

void appendReal(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec == std::errc{}) {
        out.append(text, end);
    } else {
        out += '?';
    }
}

bool isControl(std::uint8_t b) {
    return b < 0x20 || b == 0x7F;
}

// A byte that a quoted text shows as itself: printable ASCII but the quote
// and the backslash.
bool quotesAsItself(std::uint8_t b) {
    return b >= 0x20 && b < 0x7F && b != '"' && b != '\\';
}

void appendQuoted(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        while (pos < bytes.size() && quotesAsItself(static_cast<std::uint8_t>(bytes[pos]))) {
            ++pos;
        }
        out.append(bytes.data() + start, pos - start);
        if (pos == bytes.size()) {
            break;
        }
        const char c = bytes[pos++];
        const auto b = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (isControl(b)) {
            out += "\\x";
            out += HEX_DIGITS[b >> 4];
            out += HEX_DIGITS[b & 0xF];
        } else {
            cp437::appendUtf8(out, cp437::toUnicode(b));
        }
    }
    out += '"';
}

void appendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    for (const char c : utf8) {
        const auto b = static_cast<std::uint8_t>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (isControl(b)) {
                out += "\\u00";
                out += LOWER_HEX_DIGITS[b >> 4];
                out += LOWER_HEX_DIGITS[b & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendJsonText(std::string& out, std::string_view bytes) {
    appendJsonString(out, cp437::toUtf8(bytes, cp437::Controls::AS_CONTROLS));
}

bool statusKnown(const Reply& r) {
    return r.outcome == Outcome::HANDED_BACK || r.outcome == Outcome::ABORTED ||
           (r.outcome == Outcome::PROGRAM_ENDED && r.returnCode == 0);
}

void appendMissingValue(std::string& out, const Result& r) {
    if (r.type >= TYPE_INT16 && r.type <= TYPE_KIND5) {
        out += "no value: ";
        appendHex4(out, r.at.segment);
        out += ':';
        appendHex4(out, r.at.offset);
        out += " leaves the area";
        return;
    }
    out += "no value: type ";
    appendNumber(out, r.type);
    out += " is not one of 1 to 5";
}

void appendTextValue(std::string& out, const Value& v) {
    if (const auto* i = std::get_if<std::int16_t>(&v)) {
        appendNumber(out, *i);
    } else if (const auto* l = std::get_if<std::int32_t>(&v)) {
        appendNumber(out, *l);
    } else if (const auto* f = std::get_if<float>(&v)) {
        appendReal(out, *f);
    } else {
        appendQuoted(out, std::get<std::string>(v));
    }
}

void appendJsonValue(std::string& out, const Value& v) {
    if (const auto* f = std::get_if<float>(&v)) {
        const bool finite = std::isfinite(*f);
        out += finite ? "" : "\"";
        appendReal(out, *f);
        out += finite ? "" : "\"";
    } else if (const auto* s = std::get_if<std::string>(&v)) {
        appendJsonText(out, *s);
    } else {
        appendTextValue(out, v);
    }
}

} // namespace

std::string formatReal(float value) {
    std::string out;
    appendReal(out, value);
    return out;
}

std::string quoteText(std::string_view bytes) {
    std::string out;
    appendQuoted(out, bytes);
    return out;
}

std::string jsonString(std::string_view utf8) {
    std::string out;
    appendJsonString(out, utf8);
    return out;
}

std::string jsonText(std::string_view bytes) {
    std::string out;
    appendJsonText(out, bytes);
    return out;
}

void appendText(std::string& out, std::string_view request, const Reply& reply) {
    out += "> ";
    out += request;
    out += '\n';
    for (const std::string& shown : reply.shown) {
        cp437::appendToUtf8(out, shown, cp437::Controls::AS_CONTROLS);
        if (shown.empty() || shown.back() != '\n') {
            out += '\n';
        }
    }
    switch (reply.outcome) {
    case Outcome::HANDED_BACK:
        out += "status ";
        appendNumber(out, reply.status);
        out += ", count ";
        appendNumber(out, reply.count);
        out += '\n';
        for (const Result& r : reply.results) {
            out += "slot ";
            appendNumber(out, r.slot);
            out += ", type ";
            appendNumber(out, r.type);
            out += ": ";
            if (r.value) {
                appendTextValue(out, *r.value);
            } else {
                appendMissingValue(out, r);
            }
            out += '\n';
        }
        break;
    case Outcome::PROGRAM_ENDED:
        if (statusKnown(reply)) {
            out += "status ";
            appendNumber(out, reply.status);
            out += "; ";
        } else {
            out += "no hand-back; ";
        }
        out += "dbaux ended with return code ";
        appendNumber(out, reply.returnCode);
        out += '\n';
        break;
    case Outcome::ABORTED:
        out += "status ";
        appendNumber(out, reply.status);
        out += "; dbaux aborted\n";
        break;
    case Outcome::DIED:
    case Outcome::TIMED_OUT:
        out += "no hand-back; ";
        out += reply.error;
        out += '\n';
        break;
    case Outcome::LINK_ERROR:
        out += "link error: ";
        out += reply.error;
        out += '\n';
        break;
    case Outcome::NOT_SENT:
        out += "not sent: ";
        out += reply.error;
        out += '\n';
        break;
    }
}

void appendJson(std::string& out, std::string_view request, const Reply& reply) {
    out += "{\"request\": ";
    appendJsonString(out, request);
    out += ", \"status\": ";
    if (statusKnown(reply)) {
        appendNumber(out, reply.status);
    } else {
        out += "null";
    }
    out += ", \"count\": ";
    if (reply.outcome == Outcome::HANDED_BACK) {
        appendNumber(out, reply.count);
    } else {
        out += "null";
    }
    out += ", \"results\": [";
    bool first = true;
    for (const Result& r : reply.results) {
        out += first ? "" : ", ";
        first = false;
        out += "{\"slot\": ";
        appendNumber(out, r.slot);
        out += ", \"type\": ";
        appendNumber(out, r.type);
        out += ", \"value\": ";
        if (r.value) {
            appendJsonValue(out, *r.value);
        } else {
            out += "null";
        }
        out += '}';
    }
    out += "], \"shown\": [";
    first = true;
    for (const std::string& shown : reply.shown) {
        out += first ? "" : ", ";
        first = false;
        appendJsonText(out, shown);
    }
    out += "]}";
}

} // namespace j6host
