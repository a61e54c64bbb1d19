/*
 * Turns the argument list into a Command, or into one whose error says why the line is refused. A
 * first pass looks for help and version, then the option scan sorts the words after the command
 * name into settings and operands. The command name decides how many operands fit, and the last
 * checks refuse options that do not go with the command.
 */
#include "j6cfg/j6cfg_options.h"

#include "common/option_scan.h"
#include "config_file/config_path.h"

#include <span>

namespace j6cfg {

const char* const USAGE =
    "usage: j6cfg dump [FILE]          print FILE (j6.cfg when none is named) as JSON text\n"
    "       j6cfg --defaults           print the built-in defaults, as confman starts without "
    "a file\n"
    "       j6cfg load TEXT -o FILE    build FILE from TEXT (- for standard input or output)\n"
    "       j6cfg diff A B             list the fields in which A and B differ\n"
    "       j6cfg check [--strict] [FILE]  tell whether confman can read FILE, and why not,\n"
    "                                  and how its layout looks on the shell's screen\n"
    "       j6cfg render FILE|--defaults [-o OUT.svg|OUT.html] [--overlay NAME]\n"
    "                                  draw the shell's screen as SVG (or a page of HTML)\n"
    "       j6cfg --help | --version\n"
    "A dump or render of a missing file is refused; --defaults may stand for A or B.\n"
    "Overlays: file-box, prompt-box, edit-box, confirmation-box, menu-N, banner, consultation.\n"
    "Exit status: 0 done (no difference, readable), 1 the files differ or confman cannot\n"
    "read the file, 2 trouble (a bad text, a refused file, a wrong command line), 3 check\n"
    "--strict found layout advice.\n";

namespace {

// The kind keeps its default, HELP, so a caller has to look at error before kind.
Command refused(std::string why) {
    Command command;
    command.error = std::move(why);
    return command;
}

} // namespace

Command parseCommandLine(const std::vector<std::string>& args) {
    if (args.empty()) {
        return refused("no command given");
    }
    Command command;
    // Runs before the scan so that help is given even on a line that is otherwise wrong, such as
    // "load --help". Since it starts at the first word, it also covers "--help" in place of a
    // command. Words after "--" are left alone, so a file may be named "-h".
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            command.kind = arg == "--version" ? Command::Kind::VERSION : Command::Kind::HELP;
            return command;
        }
    }
    const std::string& name = args[0];
    static constexpr cli::Option OPTIONS[] = {
        {"--defaults"},
        {"--output", "-o", cli::TAKES_VALUE},
        {"--overlay", nullptr, cli::TAKES_VALUE},
        {"--strict"},
    };
    const cli::Scan scan =
        cli::scanOptions(std::span(args).subspan(1), OPTIONS, {.doubleDashEndsOptions = true});
    std::vector<ConfigSource> operands;
    for (const cli::Word& word : scan.words) {
        if (word.is("--defaults")) {
            // Kept among the file names in the order given, since diff depends on it: "diff
            // --defaults B" yields nothing and then "B", making the defaults the first side.
            operands.emplace_back(std::nullopt);
        } else if (word.is("--output")) {
            command.output = *word.value;
        } else if (word.is("--overlay")) {
            command.overlay = *word.value;
        } else if (word.is("--strict")) {
            command.strict = true;
        } else {
            operands.emplace_back(word.text);
        }
    }
    // Reported before the command name is looked at, so an unknown command with an unknown option
    // is refused for the option.
    if (scan.error) {
        if (scan.error->kind == cli::ScanError::Kind::MISSING_VALUE) {
            return refused(scan.error->word + (scan.error->word == "--overlay"
                                                   ? " needs an overlay name"
                                                   : " needs a file name"));
        }
        return refused("unknown option " + scan.error->word);
    }
    // An empty value counts as no -o at all, so load refuses it in the same words as a missing
    // one.
    const bool hasOutput = !command.output.empty();

    if (name == "help") {
        command.kind = Command::Kind::HELP;
    } else if (name == "--defaults" || name == "dump" || name == "check" || name == "render") {
        command.kind = name == "check"    ? Command::Kind::CHECK
                       : name == "render" ? Command::Kind::RENDER
                                          : Command::Kind::DUMP;
        if (name == "--defaults") {
            // As the first word, --defaults was left out of the scan, so its operand is added
            // here. With a file name after it there are then two operands, and the line is refused
            // below.
            operands.insert(operands.begin(), std::nullopt);
        }
        // Must come before the count: dump, check or render without an operand gets the default
        // file name and so passes as having one.
        if (operands.empty()) {
            operands.emplace_back(confman::DEFAULT_CONFIG_NAME);
        }
        if (operands.size() != 1) {
            return refused(name + " takes one file");
        }
        if (command.kind == Command::Kind::CHECK && !operands[0]) {
            return refused("check takes a file, not --defaults");
        }
    } else if (name == "load") {
        command.kind = Command::Kind::LOAD;
        if (operands.size() != 1 || !operands[0]) {
            return refused("load takes one text file");
        }
        if (!hasOutput) {
            return refused("load needs -o FILE, the configuration file to write");
        }
        command.text = *operands[0];
        // The text file is not a configuration operand; it travels in text, and configs stays
        // empty for load.
        operands.clear();
    } else if (name == "diff") {
        command.kind = Command::Kind::DIFF;
        if (operands.size() != 2) {
            return refused("diff takes two files");
        }
    } else {
        return refused("unknown command " + name);
    }
    // These checks wait until the kind is known. "--defaults -o X" is refused here as well,
    // because its kind is DUMP.
    if (hasOutput && command.kind != Command::Kind::LOAD && command.kind != Command::Kind::RENDER) {
        return refused("-o goes with load and render only");
    }
    if (!command.overlay.empty() && command.kind != Command::Kind::RENDER) {
        return refused("--overlay goes with render only");
    }
    if (command.strict && command.kind != Command::Kind::CHECK) {
        return refused("--strict goes with check only");
    }
    command.configs = std::move(operands);
    return command;
}

} // namespace j6cfg
