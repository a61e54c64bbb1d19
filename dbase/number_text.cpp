#include "dbase/number_text.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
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

// Decimal integers of this many digits, and the powers of ten up to it, are
// held exactly by a double (10^15 < 2^53).
constexpr std::size_t EXACT_DIGITS = 15;
constexpr double POWERS_OF_TEN[EXACT_DIGITS + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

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
    std::size_t fractionDigits = 0;
    std::uint64_t mantissa = 0; // the digits as one integer, while there are few
    while (isDigit(*at)) {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
        ++at;
        ++mantissaDigits;
    }
    if (*at == '.') {
        ++at;
        while (isDigit(*at)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*at - '0');
            ++at;
            ++mantissaDigits;
            ++fractionDigits;
        }
    }
    if (mantissaDigits == 0) {
        return false;
    }
    bool exponentGiven = false;
    if (*at == 'e' || *at == 'E') {
        const char* exponent = at + 1;
        if (*exponent == '+' || *exponent == '-') {
            ++exponent;
        }
        if (isDigit(*exponent)) {
            exponentGiven = true;
            at = exponent;
            while (isDigit(*at)) {
                ++at;
            }
        }
    }
    if (!exponentGiven && mantissaDigits <= EXACT_DIGITS) {
        // The digits and the power of ten are doubles held exactly, so one
        // correctly rounded division gives the value the full conversion
        // gives: what a numeric field nearly always holds.
        const double number = static_cast<double>(mantissa) / POWERS_OF_TEN[fractionDigits];
        value = negative ? -number : number;
        return true;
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
