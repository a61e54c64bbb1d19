#include "common/option_scan.h"

namespace cli {

namespace {

bool looksLikeOption(std::string_view word) {
    return word.size() > 1 && word[0] == '-';
}

const Option* find(std::span<const Option> table, std::string_view word) {
    for (const Option& option : table) {
        if (word == option.name || (option.alias != nullptr && word == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

bool Word::is(std::string_view name) const {
    return option != nullptr && name == option->name;
}

Scan scanOptions(std::span<const std::string> args, std::span<const Option> table,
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
        if (const Option* option = find(table, arg)) {
            Word word{option, arg, std::nullopt};
            if (option->value != NO_VALUE) {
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
            const Option* option = find(table, std::string_view(arg).substr(0, equals));
            if (option != nullptr && option->value == TAKES_VALUE_OR_EQUALS) {
                words.push_back(Word{option, arg.substr(0, equals), arg.substr(equals + 1)});
                continue;
            }
        }
        scan.error = ScanError{ScanError::Kind::UNKNOWN_OPTION, arg};
        return scan;
    }
    return scan;
}

} // namespace cli
