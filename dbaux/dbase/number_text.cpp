#include "dbaux/dbase/number_text.h"

#include <charconv>
#include <cstring>

namespace dbase {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks with at most one decimal point: what dBASE II leaves in a numeric
// field that was never given a value ("    .   " in an N 8,3 field).
bool isEmptyNumber(const char* text) {
    int points = 0;
    for (; *text; ++text) {
        if (*text == '.') {
            ++points;
        } else if (*text != ' ') {
            return false;
        }
    }
    return points <= 1;
}

} // namespace

bool numberFromText(const char* text, double& value) {
    if (isEmptyNumber(text)) {
        value = 0.0;
        return true;
    }
    const char* at = text;
    while (isSpace(*at)) {
        ++at;
    }
    // The longest decimal number at the start: sign, digits, point, digits,
    // and an exponent only when it has digits.
    bool negative = false;
    if (*at == '+' || *at == '-') {
        negative = *at == '-';
        ++at;
    }
    const char* digits = at;
    std::size_t mantissaDigits = 0;
    while (isDigit(*at)) {
        ++at;
        ++mantissaDigits;
    }
    if (*at == '.') {
        ++at;
        while (isDigit(*at)) {
            ++at;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    if (*at == 'e' || *at == 'E') {
        const char* exponent = at + 1;
        if (*exponent == '+' || *exponent == '-') {
            ++exponent;
        }
        if (isDigit(*exponent)) {
            at = exponent;
            while (isDigit(*at)) {
                ++at;
            }
        }
    }
    double number = 0.0;
    const auto parsed = std::from_chars(digits, at, number, std::chars_format::general);
    if (parsed.ec != std::errc() || parsed.ptr != at) {
        return false; // out of the range of a double: no number dBASE II can hold
    }
    value = negative ? -number : number;
    return true;
}

} // namespace dbase
