/*
 * Holds the names and stored codes offered for an entry's prompt type and for accelerator keys.
 * Two constant tables pair each name with its code, and the two list objects at the end are how
 * other files reach them, since the tables themselves are private to this one.
 */
#include "config_file/menu_choices.h"

#include <iterator>

namespace confman {

namespace {

// The row's position is not its code: "Edit Box" stands third but is stored as 6. Sorting the rows
// by code would change the order in which F2 steps through them.
constexpr ChoiceEntry PROMPT_TYPES[] = {
    {"No prompt", 1}, {"Prompt Box", 2}, {"Edit Box", 6}, {"Confirm Box", 4}, {"File Box", 5},
};

// clang-format off
constexpr ChoiceEntry ACCEL_KEYS[] = {
    {"", 0},
    {"F1", -59}, {"F2", -60}, {"F3", -61}, {"F4", -62}, {"F5", -63},
    {"F6", -64}, {"F7", -65}, {"F8", -66}, {"F9", -67}, {"F10", -68},
    // The shell's codes for these, not the keyboard's -94 to -103.
    {"CTRL-F1", -84}, {"CTRL-F2", -85}, {"CTRL-F3", -86}, {"CTRL-F4", -87}, {"CTRL-F5", -88},
    {"CTRL-F6", -89}, {"CTRL-F7", -90}, {"CTRL-F8", -91}, {"CTRL-F9", -92}, {"CTRL-F10", -93},
    {"ALT-F1", -104}, {"ALT-F2", -105}, {"ALT-F3", -106}, {"ALT-F4", -107}, {"ALT-F5", -108},
    {"ALT-F6", -109}, {"ALT-F7", -110}, {"ALT-F8", -111}, {"ALT-F9", -112}, {"ALT-F10", -113},
    {"ALT-A", -30}, {"ALT-B", -48}, {"ALT-C", -46}, {"ALT-D", -32}, {"ALT-E", -18},
    {"ALT-F", -33}, {"ALT-G", -34}, {"ALT-H", -35}, {"ALT-I", -23}, {"ALT-J", -36},
    {"ALT-K", -37}, {"ALT-L", -38}, {"ALT-M", -50}, {"ALT-N", -49}, {"ALT-O", -24},
    {"ALT-P", -25}, {"ALT-Q", -16}, {"ALT-R", -19}, {"ALT-S", -31}, {"ALT-T", -20},
    {"ALT-U", -22}, {"ALT-V", -47}, {"ALT-W", -17}, {"ALT-X", -45}, {"ALT-Y", -21},
    {"ALT-Z", -44},
    // ALT-0 would be -129, which a signed byte cannot hold; the shell uses 127.
    {"ALT-0", 127},
    {"ALT-1", -120}, {"ALT-2", -121}, {"ALT-3", -122}, {"ALT-4", -123}, {"ALT-5", -124},
    {"ALT-6", -125}, {"ALT-7", -126}, {"ALT-8", -127}, {"ALT-9", -128},
    // CTRL-M is Enter and is not offered.
    {"CTRL-A", 1},  {"CTRL-B", 2},  {"CTRL-C", 3},  {"CTRL-D", 4},  {"CTRL-E", 5},
    {"CTRL-F", 6},  {"CTRL-G", 7},  {"CTRL-H", 8},  {"CTRL-I", 9},  {"CTRL-J", 10},
    {"CTRL-K", 11}, {"CTRL-L", 12}, {"CTRL-N", 14}, {"CTRL-O", 15}, {"CTRL-P", 16},
    {"CTRL-Q", 17}, {"CTRL-R", 18}, {"CTRL-S", 19}, {"CTRL-T", 20}, {"CTRL-U", 21},
    {"CTRL-V", 22}, {"CTRL-W", 23}, {"CTRL-X", 24}, {"CTRL-Y", 25}, {"CTRL-Z", 26},
    {"A", 65}, {"B", 66}, {"C", 67}, {"D", 68}, {"E", 69}, {"F", 70}, {"G", 71},
    {"H", 72}, {"I", 73}, {"J", 74}, {"K", 75}, {"L", 76}, {"M", 77}, {"N", 78},
    {"O", 79}, {"P", 80}, {"Q", 81}, {"R", 82}, {"S", 83}, {"T", 84}, {"U", 85},
    {"V", 86}, {"W", 87}, {"X", 88}, {"Y", 89}, {"Z", 90},
    {"a", 97},  {"b", 98},  {"c", 99},  {"d", 100}, {"e", 101}, {"f", 102}, {"g", 103},
    {"h", 104}, {"i", 105}, {"j", 106}, {"k", 107}, {"l", 108}, {"m", 109}, {"n", 110},
    {"o", 111}, {"p", 112}, {"q", 113}, {"r", 114}, {"s", 115}, {"t", 116}, {"u", 117},
    {"v", 118}, {"w", 119}, {"x", 120}, {"y", 121}, {"z", 122},
    {"0", 48}, {"1", 49}, {"2", 50}, {"3", 51}, {"4", 52},
    {"5", 53}, {"6", 54}, {"7", 55}, {"8", 56}, {"9", 57},
};
// clang-format on

static_assert(std::size(PROMPT_TYPES) == 5);
// The sum is 1 for no key, 30 function keys, 26 ALT letters, 10 ALT digits, 25 CTRL letters, 52
// plain letters and 10 digits. A lost or doubled row stops the build; a mistyped code does not.
static_assert(std::size(ACCEL_KEYS) == 154);

} // namespace

// With constinit the build fails if either list would need set-up at run time, so both are ready
// even for code that runs during the static initialisation of other files.
constinit const ChoiceList promptTypeList{PROMPT_TYPES};
constinit const ChoiceList accelKeyList{ACCEL_KEYS};

} // namespace confman
