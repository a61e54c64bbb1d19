#include "common/option_scan.h"

namespace cli {

namespace {

bool looksLikeOption(std::string_view word) {
    return word.size() > 1 && word[0] == '-';
}

const OptionSpec* find(std::span<const OptionSpec> table, std::string_view word) {
    for (const OptionSpec& spec : table) {
        if (word == spec.name || (spec.alias != nullptr && word == spec.alias)) {
            return &spec;
        }
    }
    return nullptr;
}

} // namespace

bool Word::is(std::string_view name) const {
    return option != nullptr && name == option->name;
}

Scan scanOptions(std::span<const std::string> args, std::span<const OptionSpec> table,
                 ScanRules rules) {
    Scan scan;
    std::vector<Word>& words = scan.words;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || !looksLikeOption(arg)) {
            words.push_back(Word{nullptr, arg, std::nullopt});
            continue;
        }
        if (arg == "--" && rules.doubleDashEndsOptions) {
            optionsEnded = true;
            continue;
        }
        if (const OptionSpec* spec = find(table, arg)) {
            Word word{spec, arg, std::nullopt};
            if (spec->value != NO_VALUE) {
                if (i + 1 == args.size()) {
                    scan.error = ScanError{ScanError::Kind::MISSING_VALUE, arg};
                    return scan;
                }
                word.value = args[++i];
            }
            words.push_back(std::move(word));
            continue;
        }
        const std::size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            const OptionSpec* spec = find(table, std::string_view(arg).substr(0, equals));
            if (spec != nullptr && spec->value == TAKES_VALUE_OR_EQUALS) {
                words.push_back(Word{spec, arg.substr(0, equals), arg.substr(equals + 1)});
                continue;
            }
        }
        scan.error = ScanError{ScanError::Kind::UNKNOWN_OPTION, arg};
        return scan;
    }
    return scan;
}

} // namespace cli
