#include "j6host/reply_format.h"

#include "common/cp437.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace j6host {

namespace {

std::string hex4(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", v);
    return text;
}

bool statusKnown(const Reply& r) {
    return r.outcome == Outcome::HANDED_BACK || r.outcome == Outcome::ABORTED ||
           (r.outcome == Outcome::PROGRAM_ENDED && r.returnCode == 0);
}

std::string missingValue(const Result& r) {
    if (r.type >= TYPE_INT16 && r.type <= TYPE_KIND5) {
        return "no value: " + hex4(r.at.segment) + ":" + hex4(r.at.offset) + " leaves the area";
    }
    return "no value: type " + std::to_string(r.type) + " is not one of 1 to 5";
}

std::string textValue(const Value& v) {
    if (const auto* i = std::get_if<std::int16_t>(&v)) {
        return std::to_string(*i);
    }
    if (const auto* l = std::get_if<std::int32_t>(&v)) {
        return std::to_string(*l);
    }
    if (const auto* f = std::get_if<float>(&v)) {
        return formatReal(*f);
    }
    return quoteText(std::get<std::string>(v));
}

std::string jsonValue(const Value& v) {
    if (const auto* f = std::get_if<float>(&v)) {
        return std::isfinite(*f) ? formatReal(*f) : "\"" + formatReal(*f) + "\"";
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
        return jsonText(*s);
    }
    return textValue(v);
}

} // namespace

std::string formatReal(float value) {
    if (std::isnan(value)) {
        return "nan";
    }
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc{} ? std::string(text, end) : std::string("?");
}

std::string quoteText(std::string_view bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", b);
            out += esc;
        } else {
            cp437::appendUtf8(out, cp437::toUnicode(b));
        }
    }
    return out + "\"";
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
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
            if (b < 0x20 || b == 0x7F) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", b);
                out += esc;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string jsonText(std::string_view bytes) {
    return jsonString(cp437::toUtf8(bytes, cp437::Controls::AS_CONTROLS));
}

std::string formatText(std::string_view request, const Reply& reply) {
    std::string out = "> ";
    out += request;
    out += '\n';
    for (const std::string& shown : reply.shown) {
        out += cp437::toUtf8(shown, cp437::Controls::AS_CONTROLS);
        if (shown.empty() || shown.back() != '\n') {
            out += '\n';
        }
    }
    switch (reply.outcome) {
    case Outcome::HANDED_BACK:
        out += "status " + std::to_string(reply.status) + ", count " + std::to_string(reply.count) +
               "\n";
        for (const Result& r : reply.results) {
            out += "slot " + std::to_string(r.slot) + ", type " + std::to_string(r.type) + ": " +
                   (r.value ? textValue(*r.value) : missingValue(r)) + "\n";
        }
        break;
    case Outcome::PROGRAM_ENDED:
        out +=
            statusKnown(reply) ? "status " + std::to_string(reply.status) + "; " : "no hand-back; ";
        out += "dbaux ended with return code " + std::to_string(reply.returnCode) + "\n";
        break;
    case Outcome::ABORTED:
        out += "status " + std::to_string(reply.status) + "; dbaux aborted\n";
        break;
    case Outcome::DIED:
    case Outcome::TIMED_OUT:
        out += "no hand-back; " + reply.error + "\n";
        break;
    case Outcome::LINK_ERROR:
        out += "link error: " + reply.error + "\n";
        break;
    case Outcome::NOT_SENT:
        out += "not sent: " + reply.error + "\n";
        break;
    }
    return out;
}

std::string formatJson(std::string_view request, const Reply& reply) {
    std::string out = "{\"request\": ";
    out += jsonString(request);
    out += ", \"status\": ";
    out += statusKnown(reply) ? std::to_string(reply.status) : "null";
    out += ", \"count\": ";
    out += reply.outcome == Outcome::HANDED_BACK ? std::to_string(reply.count) : "null";
    out += ", \"results\": [";
    bool first = true;
    for (const Result& r : reply.results) {
        out += first ? "" : ", ";
        first = false;
        out += "{\"slot\": " + std::to_string(r.slot) + ", \"type\": " + std::to_string(r.type) +
               ", \"value\": " + (r.value ? jsonValue(*r.value) : "null") + "}";
    }
    out += "], \"shown\": [";
    first = true;
    for (const std::string& shown : reply.shown) {
        out += first ? "" : ", ";
        first = false;
        out += jsonText(shown);
    }
    return out + "]}";
}

} // namespace j6host
