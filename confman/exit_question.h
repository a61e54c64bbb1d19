// The action of "Exit": asks whether to save, saves on Y, and ends the
// program on Y (once the file is saved) or N.
#pragma once

#include "confman/kit/kit.h"
#include "confman/session.h"

#include <cstddef>
#include <string>

namespace confman {

// "Do you want to save changes for 'NAME' [y/n/Esc]? " (as UTF-8; the box
// shows it in code page 437).
std::string exitQuestionText(const std::string& configFileName);

// The exit, as a sequence of steps:
//   1. When the image holds banner text that the save would drop (outside
//      the banner's stored height x width), a box in the question's place
//      says so: Enter goes on, Esc returns to the menu (other keys beep).
//   2. The question: keys until Y, N or Esc (in either case), beeping at
//      any other key. Esc returns to the menu.
//   3. Y saves: when the save fails, a message box says why and the program
//      stays in the menu with the edits kept. Y after a good save, or N,
//      sets session.quitRequested.
// Returns kit::LEAVE_MENU.
int runExitQuestion(kit::Kit& kit, Session& session);

// The text of step 1's box for `lines` lines of dropped text and the
// banner's stored height and width.
std::string droppedTextWarning(std::size_t lines, int height, int width);

} // namespace confman
