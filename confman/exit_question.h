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

// "'NAME' was changed by another program since it was read. Save over it
// [y/n]? ", asked in the exit question's place.
std::string changedFileQuestionText(const std::string& configFileName);

// The exit, in steps. First, when the image holds banner text that the
// save would drop (outside the banner's stored height x width), a box in the
// question's place says so: Enter goes on, Esc returns to the menu (other
// keys beep). Then the question: it reads keys until Y, N or Esc (in either
// case), beeping at any other key.
// Y saves, in steps: when the file is no longer the one read at start (its
// identity, size or modification time differ, or it exists and did not),
// a second question asks whether to save over it, and N or Esc there returns
// to the menu; when the save fails, a message box says why and the program
// stays in the menu. The edits are kept either way. Y after a good save, or
// N, sets session.quitRequested. Returns kit::LEAVE_MENU.
int runExitQuestion(kit::Kit& kit, Session& session);

// The text of the dropped-text box for `lines` lines of dropped text and the
// banner's stored height and width.
std::string droppedTextWarning(std::size_t lines, int height, int width);

} // namespace confman
