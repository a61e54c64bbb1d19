// The command line of confman, and how a typed name finds its file.
#include "config_file/config_path.h"
#include "confman/command_line.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using namespace confman;

// Builds the argument array as main would receive it: the program name first, and a null pointer
// at the end that the count leaves out. The pointers borrow from args, so they are good just for
// the duration of this call.
CommandLine parse(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"confman"};
    for (const std::string& arg : args) {
        argv.push_back(arg.c_str());
    }
    argv.push_back(nullptr);
    return parseCommandLine(static_cast<int>(args.size() + 1), argv.data());
}

// args holds what follows the program name. shown is the expected upper-cased configFileName and
// typed the expected typedName in its original spelling. A typed path needs both, because files
// are looked up by the typed one.
struct LineCase {
    std::vector<std::string> args;
    std::string shown;
    std::string typed;
    bool noColor;
};

TEST(CommandLine, TakesTheLastConfigurationNameAndTheColourOption) {
    const std::vector<LineCase> cases = {
        {{}, "j6.cfg", "j6.cfg", false},
        {{"my.cfg"}, "MY.CFG", "my.cfg", false},
        {{"a.cfg", "b.cfg"}, "B.CFG", "b.cfg", false},
        {{"readme"}, "j6.cfg", "j6.cfg", false},
        {{"x.txt"}, "j6.cfg", "j6.cfg", false},
        {{"SITE.CFGX"}, "SITE.CFGX", "SITE.CFGX", false}, // four characters from the last "."
        {{"site.cf"}, "j6.cfg", "j6.cfg", false},
        {{"old.cfg.bak"}, "j6.cfg", "j6.cfg", false}, // the last "." decides
        {{"sub/Site.Cfg"}, "SUB/SITE.CFG", "sub/Site.Cfg", false},
        {{"/nocolor"}, "j6.cfg", "j6.cfg", true},
        {{"/NoColor", "x.cfg"}, "X.CFG", "x.cfg", true},
        {{"x.cfg", "/NOCOLOR", "readme", "-h"}, "X.CFG", "x.cfg", true},
        {{"/nocolour"}, "j6.cfg", "j6.cfg", false},
        {{"caf\xC3\xA9.cfg"},
         "CAF\xC3\xA9.CFG",
         "caf\xC3\xA9.cfg",
         false}, // only ASCII is upper-cased
    };
    for (const LineCase& c : cases) {
        const CommandLine line = parse(c.args);
        // front() must not be called on an empty vector, so the case without arguments gets a
        // label of its own.
        const std::string trace = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(line.configFileName, c.shown) << trace;
        EXPECT_EQ(line.typedName, c.typed) << trace;
        EXPECT_EQ(line.noColor, c.noColor) << trace;
        // Arguments that are neither a configuration name nor the colour option are passed over
        // without an error.
        EXPECT_EQ(line.error, "") << trace;
    }
}

TEST(CommandLine, RefusesANameLongerThan99Characters) {
    const std::string longest = std::string(95, 'n') + ".cfg"; // 99
    EXPECT_EQ(parse({longest}).error, "");
    EXPECT_EQ(parse({longest}).typedName, longest);

    const std::string tooLong = std::string(96, 'n') + ".cfg"; // 100
    // The second list ends with a good name, which must not clear the error left by the long one
    // before it.
    for (const auto& args : {std::vector<std::string>{tooLong}, {tooLong, "short.cfg"}}) {
        const CommandLine line = parse(args);
        EXPECT_NE(line.error.find("longer than 99 characters"), std::string::npos) << line.error;
    }
    // A long argument that is not a file name is ignored like any other.
    EXPECT_EQ(parse({std::string(200, 'x')}).error, "");
}

// Runs in its own directory so that plain names resolve there.
class ResolvePath : public ::testing::Test {
  protected:
    // The current directory belongs to the whole process, so the old one is saved before chdir.
    // Given a null buffer, getcwd allocates the result, which is freed once it has been copied.
    void SetUp() override {
        char* here = ::getcwd(nullptr, 0);
        ASSERT_NE(here, nullptr);
        previous_ = here;
        std::free(here);
        ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    }
    // Runs before dir_ is destroyed, so the process has left the temporary directory by then.
    void TearDown() override { ASSERT_EQ(::chdir(previous_.c_str()), 0); }
    // One byte of content is enough, since just the name matters. ASSERT_TRUE in a helper leaves
    // the helper and marks the failure, but the calling test goes on.
    void touch(const std::string& name) {
        ASSERT_TRUE(test_support::writeFile(dir_.file(name), {1}));
    }

    test_support::TempDir dir_;
    std::string previous_;
};

// Names that differ just in case must be able to exist side by side, so this needs a
// case-sensitive file system. The order of the touch calls matters: each new file changes which
// match wins.
TEST_F(ResolvePath, FindsAFileWhateverItsCaseAndOtherwiseKeepsTheTypedName) {
    EXPECT_EQ(resolveConfigPath("j6.cfg"),
              "j6.cfg"); // none there: the new file takes the typed name
    touch("J6.CFG");
    EXPECT_EQ(resolveConfigPath("j6.cfg"), "J6.CFG");
    touch("My.Cfg");
    EXPECT_EQ(resolveConfigPath("my.cfg"), "My.Cfg");
    // Neither the exact nor the upper-case spelling exists yet, so the match that ignores case is
    // taken.
    EXPECT_EQ(resolveConfigPath("MY.CFG"), "My.Cfg");
    touch("MY.CFG");
    EXPECT_EQ(resolveConfigPath("My.Cfg"), "My.Cfg"); // an exact match first
    EXPECT_EQ(resolveConfigPath("my.cfg"), "MY.CFG"); // then the upper-case spelling
    touch("mY.cFg");
    touch("my.CFG");
    // Four spellings are present and none is exact, so the upper-case one wins over the mixed
    // ones.
    EXPECT_EQ(resolveConfigPath("MY.cfg"), "MY.CFG");
}

TEST_F(ResolvePath, TakesTheDirectoryPartAsGivenAndSkipsDirectories) {
    ASSERT_EQ(::mkdir(dir_.file("Sub").c_str(), 0755), 0);
    touch("Sub/SITE.CFG");
    EXPECT_EQ(resolveConfigPath("Sub/site.cfg"), "Sub/SITE.CFG");
    EXPECT_EQ(resolveConfigPath("sub/site.cfg"),
              "sub/site.cfg"); // the directory is not searched for
    // A longer directory part comes back unchanged in front of the corrected file name.
    EXPECT_EQ(resolveConfigPath(dir_.file("Sub/Site.cfg")), dir_.file("Sub/SITE.CFG"));
    ASSERT_EQ(::mkdir(dir_.file("DIR.CFG").c_str(), 0755), 0);
    // DIR.CFG would match but is a directory, so the typed name is kept. A directory part that
    // does not exist has the same outcome.
    EXPECT_EQ(resolveConfigPath("dir.cfg"), "dir.cfg");
    EXPECT_EQ(resolveConfigPath("none/x.cfg"), "none/x.cfg");
}

} // namespace
