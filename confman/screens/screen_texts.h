// The prompts and help texts of the configuration screens, exactly as the
// user reads them (spelling included: the shell's users know them so).
#pragma once

namespace confman::texts {

// Prompts, shown on the field prompt line while the field is current.
inline constexpr const char* PROMPT_COLOR = "Press F2 for Next color, Shift-F2 for Previous color.";
// Names no limit, because the scroll size fields that show it take theirs from SCROLL_SIZE_RANGE,
// 0 to 999.
inline constexpr const char* PROMPT_NUMBER = "Enter a number.";
// The 30 repeats the width of the two prompt fields in CONSULTATION_FIELDS. If that width grows,
// this text, the help texts and the record slots must grow with it, and a slot also holds the
// closing NUL: 30 characters take 31 bytes.
inline constexpr const char* PROMPT_STRING_30 = "Enter a string up to 30 characters.";
inline constexpr const char* PROMPT_LABEL = "Enter a label up to 30 characters.";
// Positions count from 0, so 0 to 23 are 24 rows. The limit itself is the FieldRangeSpec of the
// Starting Row field; changing only this text changes no limit.
inline constexpr const char* PROMPT_ROW = "Enter a number between 0 and 23.";
inline constexpr const char* PROMPT_COLUMN = "Enter a number between 0 and 79.";
// Sizes count from 1, unlike positions. A window at row 0 with height 24 covers rows 0 to 23.
inline constexpr const char* PROMPT_HEIGHT = "Enter a number between 1 and 24.";
inline constexpr const char* PROMPT_WIDTH = "Enter a number between 1 and 80.";
inline constexpr const char* PROMPT_STRING_78 = "Enter a string up to 78 characters.";
inline constexpr const char* PROMPT_CHANGE_VALUE = "Press F2 to change value.";

// Help texts, shown by F1. Some name other limits than their fields
// enforce; they are shown as the shell's documentation has them.
inline constexpr const char* HELP_FORE =
    "Use this field to select the foreground color for the J.6 window you are configuring.  "
    "Press F2 for Next color, Shift-F2 for Previous color.";
// Adjacent literals are joined with nothing between them, so the blanks before a closing quote
// belong to the sentence: without the two after "configuring." the help would read
// "configuring.Press F2". The Consultation screen shows this text too, for the background that is
// stored into five colour pairs.
inline constexpr const char* HELP_BACK =
    "Use this field to select the background color for the J.6 window you are configuring.  "
    "Press F2 for Next color, Shift-F2 for Previous color.";
// Shared by the Panels, Consultation and window tables, so the wording must suit all three.
inline constexpr const char* HELP_SCROLL_SIZE =
    "Use this field to set the scroll buffer size for the J.6 window you are configuring.  "
    "Enter a number to indicate the number of lines to save.";
inline constexpr const char* HELP_BORDER_FORE =
    "Use this field to select the foreground color of the border for the J.6 window you are "
    "configuring.  Press F2 for Next color, Shift-F2 for Previous color.";
inline constexpr const char* HELP_BORDER_BACK =
    "Use this field to select the background color of the border for the J.6 window you are "
    "configuring.  Press F2 for Next color, Shift-F2 for Previous color.";
// Among the windows in WINDOW_SCREENS, only Display, Question and Answer offer the field this text
// belongs to.
inline constexpr const char* HELP_BORDER_TYPE =
    "Use this field to select the border type for the J.6 window you are configuring.  Press F2 "
    "for Next border type, Shift-F2 for Previous border type.";
// Speaks of "the text you are configuring" because four Consultation fields share it: question,
// answer, error and explanation.
inline constexpr const char* HELP_TEXT_COLOR =
    "Use this field to select the color for the text you are configuring. Press F2 for Next "
    "color, Shift-F2 for Previous color.";
// The backslashes keep the inner quotes in the string, so the user reads the prompt with its
// quotes.
inline constexpr const char* HELP_TOP_LEVEL_PROMPT =
    "Use this field to specify a top-level prompt string other than \"J.6>\".  Enter any text up "
    "to 30 characters.";
inline constexpr const char* HELP_CONSULTATION_PROMPT =
    "Use this field to specify a consultation prompt string other than \">>\".  Enter any text up "
    "to 30 characters.";
// The six label texts differ only in the position they name. WINDOW_FIELDS_IN_ORDER pairs each
// with the slot of the same name, so a row copied there needs its label, slot and help changed
// together.
inline constexpr const char* HELP_LABEL_TOP_LEFT =
    "Use this field to define the top left label for the J.6 window you are configuring.  Enter "
    "any text up to 30 characters.";
inline constexpr const char* HELP_LABEL_TOP_RIGHT =
    "Use this field to define the top right label for the J.6 window you are configuring.  Enter "
    "any text up to 30 characters.";
inline constexpr const char* HELP_LABEL_BOTTOM_LEFT =
    "Use this field to define the bottom left label for the J.6 window you are configuring.  "
    "Enter any text up to 30 characters.";
inline constexpr const char* HELP_LABEL_BOTTOM_RIGHT =
    "Use this field to define the bottom right label for the J.6 window you are configuring.  "
    "Enter any text up to 30 characters.";
inline constexpr const char* HELP_LABEL_TOP_CENTER =
    "Use this field to define the top center label for the J.6 window you are configuring.  "
    "Enter any text up to 30 characters.";
inline constexpr const char* HELP_LABEL_BOTTOM_CENTER =
    "Use this field to define the bottom center label for the J.6 window you are configuring.  "
    "Enter any text up to 30 characters.";
// The numbers in a help text limit nothing. The Starting Row field has its own FieldRangeSpec, 0
// to 23, which is what PROMPT_ROW tells the user.
inline constexpr const char* HELP_START_ROW =
    "Use this field to set the starting row of the J.6 window you are configuring.  Enter a "
    "number between 0 and 24.";
inline constexpr const char* HELP_START_COLUMN =
    "Use this field to set the starting column of the J.6 window you are configuring.  Enter a "
    "number between 0 and 79.";
// The range that goes with this field in the window table is 1 to 24, as in PROMPT_HEIGHT.
inline constexpr const char* HELP_HEIGHT =
    "Use this field to set the height of the J.6 window you are configuring.  Enter a number "
    "between 1 and 25.";
inline constexpr const char* HELP_WIDTH =
    "Use this field to set the width of the J.6 window you are configuring.  Enter a number "
    "between 1 and 80.";
inline constexpr const char* HELP_HIGHLIGHT_FORE =
    "Use this field to select the forground color for the Pull-Down Menu box highlite bar.  "
    "Press F2 for Next color, Shift-F2 for Previous color.";
inline constexpr const char* HELP_HIGHLIGHT_BACK =
    "Use this field to select the background color for the Pull-Down Menu box highlite bar.  "
    "Press F2 for Next color, Shift-F2 for Previous color.";
inline constexpr const char* HELP_MENU_LINE_FORE =
    "Use this field to select the forground color for the top menu line.  Press F2 for Next "
    "color, Shift-F2 for Previous color.";
inline constexpr const char* HELP_MENU_LINE_BACK =
    "Use this field to select the background color for the top menu line.  Press F2 for Next "
    "color, Shift-F2 for Previous color.";
inline constexpr const char* HELP_MENU_LINE_HIGHLIGHT =
    "Use this field to select the background color for the top menu line highlite bar.  Press F2 "
    "for Next color, Shift-F2 for Previous color.";
// Quotes two of the field's values, DELIVERY ONLY and BOTH, by name. If those entries of
// menuModeList are renamed, this text has to follow, or the user looks for a choice that is not
// there.
inline constexpr const char* HELP_MENU_MODE =
    "Use this field to turn the Pull-Down Menus on or off in Development Mode.  If DELIVERY ONLY "
    "is selected, the Pull-Down Menus will not be accessible in Development Mode.  If BOTH is "
    "selected, Pull-Down Menus will be accessible in both Delivery Mode and Development Mode.";
inline constexpr const char* HELP_DEFAULT_PATH =
    "Use this field to specify a default disk drive and path to search for files when a drive "
    "and path is not explicitely provided. Enter any text up to 60 characters.";
inline constexpr const char* HELP_INITIAL_KB =
    "Use this field to specify the knowledge base file that should be loaded when J.6 begins "
    "execution.  The KB file name may contain a drive and path specifier in addition to the file "
    "name. Enter any text up to 60 characters.";
// Points to the startup command because with input off the user cannot type a first command;
// HELP_STARTUP_COMMAND describes that field, with "go" as its example.
inline constexpr const char* HELP_INPUT_OUTPUT =
    "Use this field to enable or disable the input for J.6.  Disabling (OFF) input will cause "
    "J.6 to suppress all normal keyboard input.  A knowledge base with input disabled should "
    "have a \"startup command\" specified in order to execute the knowledge system. Press the F2 "
    "key to change the value.";
// The codes in the example spell out the quoted text: 74 is J, 46 the full stop, 54 the digit 6
// and 62 the > sign. If the quoted text changes, the codes need working out again.
inline constexpr const char* HELP_DOUBLE_QUOTE =
    "Use this field to select enable or disable the interpretation of any double quoted string.  "
    "If ON, J.6 will interpret a double quoted string as a list of integer ASCII codes rather "
    "than as a quoted atom.  For example, \"J.6>\" would be interpreted as [74,46,54,62,32].  "
    "Press the F2 key to change the value.";
inline constexpr const char* HELP_STARTUP_COMMAND =
    "Use this field to specify a startup command string that J.6 will execute automatically.  "
    "For example, setting the startup command to \"go\" will cause J.6 to automatically start a "
    "consultation after loading.  Enter any text up to 30 characters.";
inline constexpr const char* HELP_INTERFACE_MODE =
    "Use this field to select the interface environment for an End-User system.  If DEVELOPMENT "
    "mode is selected, only the J.6 Development interface will be accessible.  If DELIVERY mode "
    "is selected, only the J.6 Delivery interface will be accessible.  If BOTH mode is selected, "
    "the user can switch between the Development and Delivery environments by pressing the F9 "
    "key. Press the F2 key to change the value.";
inline constexpr const char* HELP_MESSAGE_LINE =
    "Use this field to specify the text display that appears on the bottom line of the screen. "
    "Enter any text up to 60 characters.";
inline constexpr const char* HELP_BANNER_TEXT = "Enter any ASCII text to define your banner.";

// The message boxes of the banner screens.
inline constexpr const char* BANNER_LAYOUT_ILLEGAL =
    "The banner size and position you specified are illegal.  You must define a banner that will "
    "fit on the screen.\n\n          Press any key to continue.";
// The first newline ends the sentence and the second leaves an empty line; ten blanks then indent
// the key hint. BANNER_LAYOUT_ILLEGAL ends the same way, so the two messages look alike.
inline constexpr const char* BANNER_TEXT_NEEDS_LAYOUT =
    "Before defining the Banner Text, you must specify a legal size and position of the Banner "
    "in the Banner-Layout configuration screen.\n\n          Press any key to continue.";

} // namespace confman::texts
