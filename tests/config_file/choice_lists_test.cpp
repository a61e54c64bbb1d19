// The prompt type and accelerator key lists, and the two lookups over them.
#include "config_file/choice_list.h"
#include "config_file/menu_choices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace confman;

TEST(PromptTypeList, HoldsTheFiveTypesInStepOrder) {
    const std::vector<std::pair<std::string, int>> expected = {
        {"No prompt", 1}, {"Prompt Box", 2}, {"Edit Box", 6}, {"Confirm Box", 4}, {"File Box", 5}};
    ASSERT_EQ(promptTypeList.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(promptTypeList[i].name, expected[i].first);
        EXPECT_EQ(promptTypeList[i].code, expected[i].second);
    }
}

// The expected list is derived here from the keyboard, not copied: scan
// codes run along the letter rows, F-keys and ALT-digits in sequence.
std::vector<std::pair<std::string, int>> expectedAccelKeys() {
    std::vector<std::pair<std::string, int>> keys = {{"", 0}};
    for (int n = 1; n <= 10; ++n) {
        keys.emplace_back("F" + std::to_string(n), -(58 + n));
    }
    for (int n = 1; n <= 10; ++n) {
        keys.emplace_back("CTRL-F" + std::to_string(n), -(83 + n)); // the shell's quirk
    }
    for (int n = 1; n <= 10; ++n) {
        keys.emplace_back("ALT-F" + std::to_string(n), -(103 + n));
    }
    int scan[26] = {};
    const std::pair<const char*, int> rows[] = {
        {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}};
    for (const auto& [row, first] : rows) {
        for (int i = 0; row[i] != '\0'; ++i) {
            scan[row[i] - 'A'] = first + i;
        }
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys.emplace_back(std::string("ALT-") + c, -scan[c - 'A']);
    }
    keys.emplace_back("ALT-0", 127); // -129 does not fit a signed byte
    for (int n = 1; n <= 9; ++n) {
        keys.emplace_back("ALT-" + std::to_string(n), -(119 + n));
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c != 'M') {
            keys.emplace_back(std::string("CTRL-") + c, c - 'A' + 1);
        }
    }
    for (char c = 'A'; c <= 'Z'; ++c) {
        keys.emplace_back(std::string(1, c), c);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        keys.emplace_back(std::string(1, c), c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        keys.emplace_back(std::string(1, c), c);
    }
    return keys;
}

TEST(AccelKeyList, Holds154KeysWithTheShellsCodes) {
    const auto expected = expectedAccelKeys();
    ASSERT_EQ(expected.size(), 154u);
    ASSERT_EQ(accelKeyList.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(accelKeyList[i].name, expected[i].first) << "position " << i + 1;
        EXPECT_EQ(accelKeyList[i].code, expected[i].second) << accelKeyList[i].name;
    }
    std::set<int> codes;
    for (const ChoiceEntry& entry : accelKeyList) {
        EXPECT_TRUE(codes.insert(entry.code).second) << "code " << int(entry.code) << " twice";
    }
}

struct LookupCase {
    ChoiceList list;
    std::string name;
    int code;
};

TEST(ChoiceLookups, NameToCodeAndBack) {
    // choiceName(code) == name and choiceCode(name) == code for each row.
    const std::vector<LookupCase> bothWays = {
        {accelKeyList, "ALT-0", 127},    {accelKeyList, "CTRL-F1", -84},
        {accelKeyList, "ALT-9", -128},   {accelKeyList, "", 0},
        {accelKeyList, "CTRL-E", 5},     {accelKeyList, "9", 57},
        {promptTypeList, "Edit Box", 6}, {promptTypeList, "No prompt", 1},
    };
    for (const LookupCase& c : bothWays) {
        EXPECT_EQ(choiceName(c.list, c.code), c.name) << c.code;
        EXPECT_EQ(choiceCode(c.list, c.name), c.code) << c.name;
    }
    // A stored word is compared sign-extended: 0xFFAC is -84.
    EXPECT_EQ(choiceName(accelKeyList, static_cast<std::int16_t>(0xFFAC)), "CTRL-F1");
    // Codes a list lacks give the empty name; names it lacks give -1.
    EXPECT_EQ(choiceName(accelKeyList, 13), ""); // CTRL-M is not offered
    EXPECT_EQ(choiceName(accelKeyList, -129), "");
    EXPECT_EQ(choiceName(promptTypeList, 3), "");
    EXPECT_EQ(choiceName(promptTypeList, -1), "");
    EXPECT_EQ(choiceCode(promptTypeList, ""), CHOICE_END_CODE);
    EXPECT_EQ(choiceCode(promptTypeList, "no prompt"), CHOICE_END_CODE); // case counts
    EXPECT_EQ(choiceCode(accelKeyList, "alt-a"), CHOICE_END_CODE);
    EXPECT_EQ(choiceCode(accelKeyList, "a"), 'a');
}

} // namespace
