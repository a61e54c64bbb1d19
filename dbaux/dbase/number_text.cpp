#include "dbaux/dbase/number_text.h"

#include <charconv>
#include <cstring>

namespace dbase {

namespace {

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks with at most one decimal point: what dBASE II leaves in a numeric
// field that was never given a value ("    .   " in an N 8,3 field).
bool is_empty_number(const char* text) {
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

int number_from_text(const char* text, double& value) {
    if (is_empty_number(text)) {
        value = 0.0;
        return 1;
    }
    const char* at = text;
    while (is_space(*at)) {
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
    std::size_t mantissa_digits = 0;
    while (is_digit(*at)) {
        ++at;
        ++mantissa_digits;
    }
    if (*at == '.') {
        ++at;
        while (is_digit(*at)) {
            ++at;
            ++mantissa_digits;
        }
    }
    if (mantissa_digits == 0) {
        return 0;
    }
    if (*at == 'e' || *at == 'E') {
        const char* exponent = at + 1;
        if (*exponent == '+' || *exponent == '-') {
            ++exponent;
        }
        if (is_digit(*exponent)) {
            at = exponent;
            while (is_digit(*at)) {
                ++at;
            }
        }
    }
    double number = 0.0;
    const auto parsed = std::from_chars(digits, at, number, std::chars_format::general);
    if (parsed.ec != std::errc() || parsed.ptr != at) {
        return 0; // out of the range of a double: no number dBASE II can hold
    }
    value = negative ? -number : number;
    return 1;
}

} // namespace dbase
