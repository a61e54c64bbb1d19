// The j6cfg program on real files: exit statuses, what it prints, and that a
// refused text writes nothing.
#include "common/version.h"
#include "config_file/config_store.h"
#include "tests/support/default_config_file.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "text_fixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace j6cfg_test;

using test_support::ProgramRun;
using test_support::readFile;
using test_support::TempDir;
using test_support::writeFile;

// The real j6cfg with the arguments given, its standard input from inputPath.
ProgramRun j6cfg(std::vector<std::string> args, const std::string& inputPath = "",
                 int timeLimitSeconds = 0) {
    // runProgram takes the program and its arguments as one list, so the program's path has to
    // come first.
    args.insert(args.begin(), J6CFG_PATH);
    return test_support::runProgram(args,
                                    {.inputPath = inputPath, .timeLimitSeconds = timeLimitSeconds});
}

// Gives the bytes as a string, so that a file can be compared with a program's output or searched
// with find.
std::string readFileText(const std::string& path) {
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void. A failed
// write marks the test as failed but ends only the helper; the calling test goes on.
void writeText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(writeFile(path, Bytes(text.begin(), text.end())));
}

// Each shape goes file to text to file twice, once through named files and once through the
// standard streams, and both ways have to end in the same bytes.
TEST(Program, DumpThenLoadGivesTheFileBackByteForByte) {
    TempDir dir;
    // The fixed seed repeats the same sequence on each run. One generator serves all the shapes in
    // turn, so adding or reordering shapes changes the files made for the later ones.
    std::mt19937 random(21);
    for (const FileShape& shape : roundTripShapes()) {
        confman::ConfigImage image;
        ASSERT_TRUE(loadBytes(randomFile(random, shape, 4), image));
        // The reference is the image encoded again, not the random bytes themselves: load has to
        // give back what the encoder writes for this image.
        const Bytes file = encoded(image); // as confman writes it
        ASSERT_TRUE(writeFile(dir.file("site.cfg"), file));

        const ProgramRun dump = j6cfg({"dump", dir.file("site.cfg")});
        ASSERT_EQ(dump.status, 0) << dump.err;
        // What dump printed becomes the input of load unchanged, so a stray line on its standard
        // output would break the second half of the trip.
        writeText(dir.file("site.json"), dump.out);
        const ProgramRun load = j6cfg({"load", dir.file("site.json"), "-o", dir.file("new.cfg")});
        ASSERT_EQ(load.status, 0) << load.err;
        EXPECT_EQ(readFile(dir.file("new.cfg")), file);

        // Through the standard streams too.
        const ProgramRun piped = j6cfg({"load", "-", "-o", "-"}, dir.file("site.json"));
        // Here "-" stands for both the input and the output, with site.json fed in as standard
        // input. The configuration comes back on standard output, so messages have to stay off it.
        ASSERT_EQ(piped.status, 0) << piped.err;
        // The output is binary and may hold NUL bytes; building Bytes from the whole string
        // compares them all.
        EXPECT_EQ(Bytes(piped.out.begin(), piped.out.end()), file);
    }
}

// The bad text is the default dump with one key changed, so the key is the one thing load can
// object to. The message has to give the file, the line and the field's path.
TEST(Program, ABadTextIsRefusedWithLineAndFieldAndNothingIsWritten) {
    TempDir dir;
    const ProgramRun dump = j6cfg({"--defaults"});
    ASSERT_EQ(dump.status, 0);
    int line = 0;
    // The search starts at "Cache" so that the key changed is the one in that menu, menus[2] in
    // the message. The line number comes back through the last argument, so the test holds no
    // fixed number that a change in the dump's layout would upset.
    writeText(dir.file("bad.json"), replaceAfter(dump.out, "\"Cache\"", "\"accelKey\": \"CTRL-C\"",
                                                 "\"accelKey\": \"CTRL-M\"", &line));
    // Three bytes that no load would write: if the refused load touched the file, the comparison
    // at the end would show it.
    ASSERT_TRUE(writeFile(dir.file("old.cfg"), {1, 2, 3}));

    // One target does not exist and the other does, since a refused load must neither create a
    // file nor change one.
    for (const char* target : {"new.cfg", "old.cfg"}) {
        const ProgramRun load = j6cfg({"load", dir.file("bad.json"), "-o", dir.file(target)});
        EXPECT_EQ(load.status, 2);
        EXPECT_NE(load.err.find("bad.json: line " + std::to_string(line) +
                                ": menus[2].accelKey: \"CTRL-M\" is not an accelerator key"),
                  std::string::npos)
            << load.err;
        EXPECT_NE(load.err.find("nothing written"), std::string::npos);
    }
    EXPECT_EQ(readFile(dir.file("old.cfg")), (Bytes{1, 2, 3}));
    // The full listing also catches a temporary file left behind, which a look at the two targets
    // alone would miss.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"bad.json", "old.cfg"}));
}

// The exit status tells the outcomes apart: 0 for no difference, 1 for differences, 2 when a file
// cannot be read.
TEST(Program, DiffListsTheFieldsThatDiffer) {
    TempDir dir;
    const ProgramRun dump = j6cfg({"--defaults"});
    std::string text = replaceAfter(dump.out, "\"answerWindow\"", "\"BLUE\"", "\"RED\"");
    // The title is both the marker and the text replaced, so no other marker is needed to reach
    // this entry.
    text = replaceAfter(text, "\"log printer\"", "\"log printer\"", "\"log to the printer\"");
    writeText(dir.file("b.json"), text);
    // b.cfg comes out of load while a.cfg is written straight from the default bytes. The exact
    // comparison below therefore also fails if load changes a field nobody edited.
    ASSERT_EQ(j6cfg({"load", dir.file("b.json"), "-o", dir.file("b.cfg")}).status, 0);
    ASSERT_TRUE(writeFile(dir.file("a.cfg"), test_support::defaultFileBytes()));

    const ProgramRun diff = j6cfg({"diff", dir.file("a.cfg"), dir.file("b.cfg")});
    EXPECT_EQ(diff.status, 1);
    // The whole output is compared, so the order of the lines counts and no third field may be
    // listed. Indexes count from 0: menus[3] is the fourth menu.
    EXPECT_EQ(diff.out, "answerWindow.backColor: \"BLUE\" -> \"RED\"\n"
                        "menus[3].entries[1].title: \"log printer\" -> \"log to the printer\"\n");
    // --defaults takes the place of one of the two files, and equal configurations print nothing
    // at all.
    const ProgramRun same = j6cfg({"diff", "--defaults", dir.file("a.cfg")});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out, "");
    const ProgramRun missing = j6cfg({"diff", dir.file("a.cfg"), dir.file("none.cfg")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos);
}

// One file for check: the bytes to write, the exit status expected, and a piece of text that has
// to appear somewhere in the output. The label only names the case in a failure message.
struct CheckCase {
    const char* what;
    Bytes file;
    int status;
    const char* says;
};

// Status 0 means confman can read the file, even if a save would not keep all of its bytes; status
// 1 means confman refuses it. The cases break the default file in one place each, so each message
// can be tied to its cause.
TEST(Program, CheckSaysWhetherConfmanCanReadTheFileAndWhyNot) {
    Bytes withTrailer = test_support::defaultFileBytes();
    withTrailer.insert(withTrailer.end(), {9, 9, 9});
    Bytes oldVersion = test_support::defaultFileBytes();
    // The version word is stored low byte first, so changing byte 0 turns 8 into 7, the number the
    // message has to show.
    oldVersion[0] = 7;
    Bytes cutShort = test_support::defaultFileBytes();
    // The version word takes 2 bytes, the fixed part 2100, the menu count 2 and each MenuTable
    // record 46. The cut at 2 + 2100 + 2 + 92 + 10 = 2206 bytes falls 10 bytes into the third
    // record, so 2 whole records remain.
    cutShort.resize(2 + 2100 + 2 + 46 * 2 + 10); // the count says 4 menus
    Bytes unusedSet = test_support::defaultFileBytes();
    // The 2 steps over the version word; 1857 is the offset within the fixed part of one of the
    // banner's four unused bytes. A value there is worth a remark but does not make the file
    // unreadable, hence status 0.
    unusedSet[2 + 1857] = 1;
    const CheckCase cases[] = {
        {"as confman writes it", test_support::defaultFileBytes(), 0,
         "confman reads it: 4 menus with 45 entries, a banner of 0 lines of 0 bytes\n"
         "  a save by confman gives it back byte for byte\n"},
        {"bytes after the menus", withTrailer, 0,
         "  3 bytes after the last menu entry are ignored; a save drops them\n"},
        {"unused bytes set", unusedSet, 0, "the banner's four unused bytes"},
        {"older version", oldVersion, 1,
         "confman refuses it: Incorrect version of the J6 configuration file: its version word "
         "is 7, not 8\n"},
        {"fewer menus than counted", cutShort, 1,
         "confman refuses it: MenuTable read count error.\n"
         "  the menu count is 4, but the file holds only 2 whole MenuTable records after it\n"},
        {"shorter than a word",
         {8},
         1,
         "  the file is 1 byte long, shorter than its version word\n"},
    };
    TempDir dir;
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeFile(dir.file("x.cfg"), c.file));
        const ProgramRun check = j6cfg({"check", dir.file("x.cfg")});
        EXPECT_EQ(check.status, c.status);
        // rfind with position 0 looks only at the start of the text, so this asks that the answer
        // begin with the file's name as it was given.
        EXPECT_EQ(check.out.rfind(dir.file("x.cfg") + ": ", 0), 0u) << check.out;
        EXPECT_NE(check.out.find(c.says), std::string::npos) << check.out;
    }
    const ProgramRun missing = j6cfg({"check", dir.file("none.cfg")});
    // A missing file is an answer here, not trouble: confman would run on its defaults, so check
    // says so on standard output with status 1, where dump and diff give 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("No such file or directory) and would start from its built-in "
                               "defaults"),
              std::string::npos)
        << missing.out;
}

// A pipe gives its bytes once; the check reads them once and checks them all.
TEST(Program, CheckOfAPipeSeesEveryByte) {
    Bytes withTrailer = test_support::defaultFileBytes();
    withTrailer.insert(withTrailer.end(), {9, 9, 9});
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("x.cfg"), withTrailer));
    // The shell takes the first word after the script as $0 and the next as $1, so the two paths
    // reach it as arguments and need no quoting inside the script. A pipeline's status is that of
    // its last command, here j6cfg. The time limit turns a hang into a failure.
    const ProgramRun check = test_support::runProgram(
        {"/bin/sh", "-c", "cat \"$0\" | \"$1\" check /dev/stdin", dir.file("x.cfg"), J6CFG_PATH},
        {.timeLimitSeconds = 60});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(check.out.find("confman reads it: 4 menus with 45 entries"), std::string::npos)
        << check.out;
    // The three extra bytes stand at the very end, so they are counted only if the pipe is read to
    // its end.
    EXPECT_NE(check.out.find("3 bytes after the last menu entry are ignored"), std::string::npos)
        << check.out;
}

// The defaults in place of a missing file would read as its contents, and
// loading that text back would reset a real configuration.
TEST(Program, AMissingFileIsRefusedByDumpAndADamagedOneToo) {
    TempDir dir;
    // Kept for the comparison further down: dumping a file that holds the defaults has to print
    // exactly this.
    const ProgramRun defaults = j6cfg({"--defaults"});
    EXPECT_EQ(defaults.status, 0);
    EXPECT_EQ(defaults.err, "");
    const ProgramRun missing = j6cfg({"dump", dir.file("none.cfg")});
    EXPECT_EQ(missing.status, 2);
    // Standard output stays empty on a refusal, so a shell redirection cannot pass off half a dump
    // as a whole one.
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "j6cfg: " + dir.file("none.cfg") +
                               ": no such file; use --defaults for the built-in configuration\n");
    // With no name, j6.cfg in the working directory, found as confman finds it.
    const ProgramRun unnamed =
        test_support::runProgram({J6CFG_PATH, "dump"}, {.directory = dir.path()});
    EXPECT_EQ(unnamed.status, 2);
    EXPECT_NE(unnamed.err.find("j6.cfg: no such file"), std::string::npos) << unnamed.err;
    // The upper-case name is deliberate: the unnamed dump has to find J6.CFG although its message
    // above spoke of j6.cfg. The first run has to come before this write, while the directory is
    // still empty.
    ASSERT_TRUE(writeFile(dir.file("J6.CFG"), test_support::defaultFileBytes()));
    const ProgramRun found =
        test_support::runProgram({J6CFG_PATH, "dump"}, {.directory = dir.path()});
    EXPECT_EQ(found.status, 0) << found.err;
    EXPECT_EQ(found.out, defaults.out);

    Bytes damaged = test_support::defaultFileBytes();
    // One byte less cuts the last menu entry short, so the error names CmdMenu, the record of an
    // entry, and not MenuTable.
    damaged.resize(damaged.size() - 1);
    ASSERT_TRUE(writeFile(dir.file("damaged.cfg"), damaged));
    const ProgramRun refused = j6cfg({"dump", dir.file("damaged.cfg")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("damaged.cfg: CmdMenu read count error."), std::string::npos);
}

// The parser takes a NUL byte for the end of its input; what follows one
// must not slip through.
TEST(Program, LoadRefusesBytesAfterTheText) {
    // Each case is a good text with something after it, so the tail alone is the reason for the
    // refusal.
    TempDir dir;
    const std::string text = j6cfg({"--defaults"}).out;
    // The length 8 is needed because a C string would end at its leading NUL: one NUL and the
    // seven letters of "garbage". A lone NUL is refused as well. The parser itself sees "{}" as a
    // second value, so that case has the other message.
    const std::pair<std::string, const char*> cases[] = {
        {text + std::string("\0garbage", 8), "bytes after the JSON text"},
        {text + std::string(1, '\0'), "bytes after the JSON text"},
        {text + "{}", "not valid JSON"},
    };
    for (const auto& [contents, says] : cases) {
        writeText(dir.file("t.json"), contents);
        const ProgramRun load = j6cfg({"load", dir.file("t.json"), "-o", dir.file("new.cfg")});
        EXPECT_EQ(load.status, 2) << says;
        EXPECT_NE(load.err.find(says), std::string::npos) << load.err;
        EXPECT_NE(load.err.find("nothing written"), std::string::npos) << load.err;
    }
    // The text file is alone in the directory: neither new.cfg nor a temporary file came into
    // being.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"t.json"});
}

// A device, a FIFO or a socket would be replaced by a plain file.
TEST(Program, LoadRefusesATargetThatIsNotARegularFile) {
    TempDir dir;
    writeText(dir.file("d.json"), j6cfg({"--defaults"}).out);
    ASSERT_EQ(::mkfifo(dir.file("fifo.cfg").c_str(), 0644), 0);
    // The link's target is relative and is looked up from the link's own directory, so it leads to
    // the FIFO beside it. A link must not be a way round the refusal.
    ASSERT_EQ(::symlink("fifo.cfg", dir.file("link.cfg").c_str()), 0);
    for (const char* target : {"fifo.cfg", "link.cfg"}) {
        // Opening a FIFO can block until the other end is opened, and nobody opens it here; with
        // the 60 second limit such a wait ends as a failure.
        const ProgramRun load = j6cfg({"load", dir.file("d.json"), "-o", dir.file(target)}, "", 60);
        EXPECT_EQ(load.status, 2) << target;
        // The message names the target as it was given, so for the link it says link.cfg and not
        // fifo.cfg.
        EXPECT_EQ(load.err,
                  "j6cfg: " + dir.file(target) + " is not a regular file; nothing was written\n");
    }
    struct stat info {};
    // lstat and the listing together show that the FIFO is still a FIFO and was not replaced by a
    // plain file of the same name.
    ASSERT_EQ(::lstat(dir.file("fifo.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"d.json", "fifo.cfg", "link.cfg"}));

    // Checking the FIFO reads it once and does not wait for a writer.
    const ProgramRun check = j6cfg({"check", dir.file("fifo.cfg")}, "", 60);
    // With no writer the FIFO gives no bytes, so the check sees an empty file and refuses it as it
    // would a one-byte one.
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("shorter than its version word"), std::string::npos) << check.out;
}

// Every write to /dev/full fails with "No space left on device". A command that did not look at
// the result of its output would still end with its usual status, and a script would take that for
// an answer.
TEST(Program, AnAnswerThatCannotBeWrittenIsTroubleNotAVerdict) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("a.cfg"), test_support::defaultFileBytes()));
    Bytes changed = test_support::defaultFileBytes();
    // The two files have to differ, because diff prints nothing for equal ones and would then have
    // no write to fail. Byte 3 is the second byte after the version word, and flipping a bit
    // changes it whatever it held.
    changed[3] ^= 1; // a field of the first window
    ASSERT_TRUE(writeFile(dir.file("b.cfg"), changed));
    // Without the check, diff said "they differ" (1) and check "sound" (0).
    const std::vector<std::vector<std::string>> commands = {
        {"dump", dir.file("a.cfg")},
        {"diff", dir.file("a.cfg"), dir.file("b.cfg")},
        {"check", dir.file("a.cfg")},
        {"--help"}};
    // The loop copies each list because the program's path is inserted at its front.
    for (std::vector<std::string> args : commands) {
        SCOPED_TRACE(args[0]);
        args.insert(args.begin(), J6CFG_PATH);
        const ProgramRun run = test_support::runProgram(args, {.outputPath = "/dev/full"});
        // Status 2 replaces the usual one of each command: 0 for dump, check and --help, 1 for
        // diff.
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "j6cfg: cannot write the output: No space left on device\n");
    }
}

// One command line and its result. The two texts are beginnings, not whole outputs, so long usage
// texts need not be copied here; an empty one asks nothing of its stream.
struct CommandLineCase {
    std::vector<std::string> args;
    int status;
    const char* output;
    const char* errors;
};

TEST(Program, CommandLine) {
    // The table keeps only a pointer into this string, so it has to be a variable that lives as
    // long as the cases do.
    const std::string version = std::string("j6cfg (J.6 tools) ") + j6::VERSION + "\n";
    const CommandLineCase cases[] = {
        {{"--help"}, 0, "usage: j6cfg dump [FILE]", ""},
        {{"dump", "--help"}, 0, "usage: j6cfg dump [FILE]", ""},
        {{"--version"}, 0, version.c_str(), ""},
        {{}, 2, "", "j6cfg: no command given\nusage:"},
        {{"show"}, 2, "", "j6cfg: unknown command show\nusage:"},
        {{"load", "x.json"}, 2, "", "j6cfg: load needs -o FILE"},
        {{"dump", "a.cfg", "b.cfg"}, 2, "", "j6cfg: dump takes one file"},
        {{"diff", "a.cfg"}, 2, "", "j6cfg: diff takes two files"},
        {{"check", "--defaults"}, 2, "", "j6cfg: check takes a file"},
        {{"dump", "--colour"}, 2, "", "j6cfg: unknown option --colour"},
        {{"render", "--defaults", "--overlay", "menu-9"},
         2,
         "",
         "j6cfg: no overlay menu-9 in this configuration (it has file-box, prompt-box, edit-box, "
         "confirmation-box, menu-1, menu-2, menu-3, menu-4, banner, consultation)"},
        {{"render", "--defaults", "--overlay"}, 2, "", "j6cfg: --overlay needs an overlay name"},
        {{"dump", "--defaults", "--overlay", "banner"}, 2, "", "j6cfg: --overlay goes with render"},
        {{"dump", "--strict"}, 2, "", "j6cfg: --strict goes with check only"},
    };
    for (const CommandLineCase& c : cases) {
        // The case with no arguments has no first element to name, so it gets a label of its own.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        const ProgramRun result = j6cfg(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out.rfind(c.output, 0), 0u) << result.out;
        EXPECT_EQ(result.err.rfind(c.errors, 0), 0u) << result.err;
    }
}

// Past a file-size limit (ulimit -f) the write fails with EFBIG instead of
// the signal killing the program: the old file stays and no temporary file
// is left.
TEST(Program, AFileSizeLimitIsAFailedLoadNotAKill) {
    // The old file and the text are written before the limit is set, so the limit applies to
    // nothing but load.
    TempDir dir;
    writeText(dir.file("d.json"), j6cfg({"--defaults"}).out);
    ASSERT_TRUE(writeFile(dir.file("site.cfg"), {1, 2, 3}));
    // A limit of one block, 512 or 1024 bytes depending on the shell, is far below the
    // configuration, whose fixed part alone is over 2000 bytes. With exec, j6cfg takes the shell's
    // place and keeps the limit, and the status is its own. The file names are relative to the
    // directory given.
    const ProgramRun load = test_support::runProgram(
        {"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" load d.json -o site.cfg", J6CFG_PATH},
        {.directory = dir.path(), .timeLimitSeconds = 60});
    EXPECT_EQ(load.status, 2);
    EXPECT_EQ(load.err, "j6cfg: cannot write site.cfg: File too large\n");
    EXPECT_EQ(readFile(dir.file("site.cfg")), (Bytes{1, 2, 3}));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"d.json", "site.cfg"}));
}

// The target is reached through a link and has a mode of its own, and both have to outlast the
// replacement of its contents.
TEST(Program, LoadReplacesTheFileAsConfmanSavesIt) {
    TempDir dir;
    writeText(dir.file("d.json"), j6cfg({"--defaults"}).out);
    ASSERT_TRUE(writeFile(dir.file("site.cfg"), {1, 2, 3}));
    // The test expects exactly this mode afterwards, so a new file left with a default such as
    // 0644 would show.
    ASSERT_EQ(::chmod(dir.file("site.cfg").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("site.cfg", dir.file("link.cfg").c_str()), 0);

    const ProgramRun load = j6cfg({"load", dir.file("d.json"), "-o", dir.file("link.cfg")});
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(readFile(dir.file("site.cfg")), test_support::defaultFileBytes());
    struct stat info {};
    // lstat looks at the link itself, where stat would follow it and report a regular file either
    // way.
    ASSERT_EQ(::lstat(dir.file("link.cfg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    ASSERT_EQ(::stat(dir.file("site.cfg").c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves only the permission bits.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"d.json", "link.cfg", "site.cfg"}));
}

} // namespace

namespace {

// The defaults with the Answer window narrowed to end at the last column.
Bytes cleanLayoutFile() {
    Bytes file = test_support::defaultFileBytes();
    // The 2 is the version word, 480 the offset of answerWindow after it and 10 that of the width
    // within the window. The default width is 36, so the low byte is enough. The window starts at
    // column 45, and 45 + 35 = 80 just fits.
    file[2 + 480 + 10] = 35; // answerWindow.width, low byte
    return file;
}

// Findings about the layout are advice: plain check prints them and still ends with 0, while
// --strict turns them into 3, a status distinct from refusal (1) and trouble (2). A file confman
// cannot read stays at 1 even with --strict.
TEST(Program, CheckListsLayoutFindingsAndStrictMakesThemAnExitStatus) {
    TempDir dir;
    ASSERT_TRUE(writeFile(dir.file("default.cfg"), test_support::defaultFileBytes()));
    ASSERT_TRUE(writeFile(dir.file("clean.cfg"), cleanLayoutFile()));
    ASSERT_TRUE(writeFile(dir.file("old.cfg"), {7, 0}));
    const std::string finding = "layout: answerWindow: the window runs past the right edge of "
                                "the screen: startColumn 45 + width 36 = 81, more than 80\n";

    const ProgramRun plain = j6cfg({"check", dir.file("default.cfg")});
    EXPECT_EQ(plain.status, 0);
    // The findings come last, straight after the verdict, and the default file has exactly this
    // one.
    EXPECT_TRUE(plain.out.ends_with("byte for byte\n" + finding)) << plain.out;

    const ProgramRun strict = j6cfg({"check", "--strict", dir.file("default.cfg")});
    EXPECT_EQ(strict.status, 3);
    // --strict changes the status alone; the text has to stay the same.
    EXPECT_EQ(strict.out, plain.out);

    const ProgramRun clean = j6cfg({"check", "--strict", dir.file("clean.cfg")});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out.find("layout:"), std::string::npos) << clean.out;

    const ProgramRun unreadable = j6cfg({"check", "--strict", dir.file("old.cfg")});
    EXPECT_EQ(unreadable.status, 1) << "no findings on a file confman cannot read";
    EXPECT_EQ(unreadable.out.find("layout:"), std::string::npos) << unreadable.out;
}

// The picture of the defaults is the yardstick: a file with the same contents has to give the same
// SVG, and an overlay has to change it.
TEST(Program, RenderWritesTheScreenAsSvgOrHtml) {
    TempDir dir;
    const ProgramRun svg = j6cfg({"render", "--defaults"});
    EXPECT_EQ(svg.status, 0) << svg.err;
    // The size is that of the screen, 80 columns of 10 pixels by 25 rows of 20.
    EXPECT_EQ(
        svg.out.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\"", 0),
        0u);
    // The picture in the documentation is the default screen as it is drawn today.
    EXPECT_EQ(svg.out, readFileText(DOCS_DIR "/default-screen.svg"));

    ASSERT_TRUE(writeFile(dir.file("j6.cfg"), test_support::defaultFileBytes()));
    EXPECT_EQ(j6cfg({"render", dir.file("j6.cfg")}).out, svg.out);
    const ProgramRun menu = j6cfg({"render", dir.file("j6.cfg"), "--overlay", "menu-1"});
    EXPECT_EQ(menu.status, 0);
    EXPECT_NE(menu.out, svg.out);
    EXPECT_NE(menu.out.find(">abort</text>"), std::string::npos) << "the first entry's first word";

    // No option names the format: the ending .html of the output file is what asks for a page
    // instead of a bare SVG.
    ASSERT_EQ(j6cfg({"render", "--defaults", "-o", dir.file("page.html")}).status, 0);
    const std::string page = readFileText(dir.file("page.html"));
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    // The default Answer window ends at 45 + 36 = 81, one column past the screen, so its title has
    // to say that it is cut.
    EXPECT_NE(page.find("<title>answerWindow (cut at the screen's edge)</title>"),
              std::string::npos);
    EXPECT_NE(page.find("<title>menus[0].title</title>"), std::string::npos);

    const ProgramRun missing = j6cfg({"render", dir.file("none.cfg")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");

    // The directory "no" does not exist, so the output file cannot be created.
    const ProgramRun unwritable = j6cfg({"render", "--defaults", "-o", dir.file("no/such.svg")});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.err.find("j6cfg: cannot write"), std::string::npos) << unwritable.err;
}

} // namespace
