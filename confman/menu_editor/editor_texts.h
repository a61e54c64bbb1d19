// The texts of the menu editor: its bar, prompts, help and questions.
#pragma once

namespace confman::editor_text {

// clang-format off
inline constexpr const char* MENU_TITLE_PROMPT = "Enter a menu title up to 30 characters.";
// Shared by the header's and the entry form's accelerator key fields, so the wording has to fit
// both.
inline constexpr const char* ACCEL_KEY_PROMPT =
    "Press F2 for Next Accelerator Key, Shift F2 for Previous.";
// The limits repeat the range {0, 79} in HEADER_FIELDS and appear again in COLUMN_HELP; change all
// three together.
inline constexpr const char* COLUMN_PROMPT = "Enter a number between 0 and 79.";
// Names the same three keys as POSITION_HELP, so a change of keys touches both texts.
inline constexpr const char* POSITION_PROMPT =
    "Press to F2 edit this menu entry, F3 to insert a new entry, F4 to delete it.";
inline constexpr const char* PROMPT_TYPE_PROMPT = "Press F2 to select the Prompt Type.";
// The 65 is the width of the prompt field in ENTRY_FIELDS, and PROMPT_TEXT_HELP repeats it.
inline constexpr const char* PROMPT_TEXT_PROMPT = "Enter a prompt string up to 65 characters.";
// Gives no length, unlike the title and prompt texts; the field itself is 30 wide.
inline constexpr const char* COMMAND_PROMPT = "Enter an J.6 command string.";

// The pieces are joined into one string without a separator, so each piece but the last must end
// in its own blank. No help text contains a line break.
inline constexpr const char* MENU_TITLE_HELP =
    "Use this field to set the title of a Pull-Down Menu.  This title will appear on the "
    "Pull-Down Menu Bar line in J.6.  Enter any text up to 30 characters.";
inline constexpr const char* MENU_ACCEL_KEY_HELP =
    "Use this field to set the Accelerator Key for this Pull-Down menu.  The Accelerator Key "
    "allows a single key stroke to select a Pull-Down Menu or to execute an J.6 command.  Press "
    "F2 for Next Accelerator Key, Shift F2 for Previous.";
inline constexpr const char* COLUMN_HELP =
    "Use this field to set the column position on the Pull-Down Menu bar for the Pull-Down Menu "
    "title.  Enter a number between 0 and 79.";
inline constexpr const char* POSITION_HELP =
    "Use this field to change the order of a Pull-Down Menu entry or to edit a Pull-Down Menu "
    "Entry.  To change the order of the Pull-Down Menu Entry, enter a number to indicate its "
    "position in the Pull-Down Menu.  To edit this menu entry press F2, to insert a new menu "
    "entry press F3, and to delete this menu entry press F4.";
// Titles of menus and entries share MENU_TITLE_PROMPT but not their help, since one shows on the
// bar and the other inside the pull-down.
inline constexpr const char* ENTRY_TITLE_HELP =
    "Use this field to set the title of a Pull-Down Menu Entry.  This title will appear in the "
    "Pull-Down Menu when the menu is selected.  Enter any text up to 30 characters.";
// Describes four prompt types in words, while the field steps through promptTypeList; a type added
// to that list needs its sentence here.
inline constexpr const char* PROMPT_TYPE_HELP =
    "Use this field to set the type of prompt that should be displayed when the user executes "
    "this command.  The legal Prompt Types are:  No Prompt - Do not display a Prompt Box when the "
    "command is executed.  Prompt Box - Display a Prompt Box and append the user's answer to the "
    "command.  Confirm Box - Display a Confirmation Box.  The user must type 'y' to execute the "
    "command.  File Box - Display a File Box.  The file name selected will be appended to the "
    "command.";
inline constexpr const char* PROMPT_TEXT_HELP =
    "Use this field to define the Prompt String associated with the Prompt Box.  Enter a prompt "
    "string up to 65 characters.";
inline constexpr const char* COMMAND_HELP =
    "Use this field to define the J.6 command that will be executed when this Menu Entry is "
    "selected.  Enter any legal J.6 command.";
// Differs from MENU_ACCEL_KEY_HELP only in its first sentence; keep the rest alike.
inline constexpr const char* ENTRY_ACCEL_KEY_HELP =
    "Use this field to set the Accelerator Key for this Pull-Down Menu Entry.  The Accelerator "
    "Key allows a single key stroke to select a Pull-Down Menu or to execute an J.6 command.  "
    "Press F2 for Next Accelerator Key, Shift F2 for Previous.";

// askYesNo puts the cursor right after the last character, so the closing blank keeps it off the
// question mark. These 50 characters make a box 55 columns wide.
inline constexpr const char* CREATE_QUESTION =
    "Do you want to CREATE a new Pull-Down Menu [y/n]? ";
// One character shorter than CREATE_QUESTION, so its box is 54 columns wide.
inline constexpr const char* DELETE_QUESTION =
    "Do you want to DELETE this Pull-Down Menu [y/n]? ";
// clang-format on

} // namespace confman::editor_text
