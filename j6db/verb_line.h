// What the command lines of the verbs that read and write files share: the
// result that says what is wrong, the words for a scan that stopped, and
// the lookup of a format by its name.
#pragma once

#include "common/option_scan.h"

#include <optional>
#include <span>
#include <string>

namespace j6db {

// A parsed line (with `action` and `wrong`) that says what is wrong.
template <typename Parsed>
Parsed wrongLine(std::string what) {
    Parsed parsed;
    parsed.action = Parsed::WRONG;
    parsed.wrong = std::move(what);
    return parsed;
}

inline std::string scanErrorText(const cli::ScanError& error) {
    if (error.kind == cli::ScanError::Kind::MISSING_VALUE) {
        return "option '" + error.word + "' needs a value";
    }
    return "unknown option '" + error.word + "'";
}

template <typename Format>
struct FormatName {
    const char* name;
    Format format;
};

template <typename Format>
std::optional<Format> formatNamed(const std::string& name,
                                  std::span<const FormatName<Format>> names) {
    for (const FormatName<Format>& entry : names) {
        if (name == entry.name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

} // namespace j6db
