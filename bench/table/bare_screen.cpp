// The least a full-screen program does to show its first screen: set the
// locale, start the terminal library, fill the 80 x 25 screen in colour and
// show it. The start-up of confman is set against this one's.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <string>

int main() {
    std::setlocale(LC_ALL, "");
    if (initscr() == nullptr) {
        return 1;
    }
    raw();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    if (has_colors()) {
        start_color();
        init_pair(1, COLOR_WHITE, COLOR_BLUE);
        attron(COLOR_PAIR(1));
    }
    const std::string row(80, '.');
    for (int line = 0; line < 24; ++line) {
        mvaddstr(line, 0, row.c_str());
    }
    mvaddstr(24, 0, "bare screen drawn");
    refresh();
    getch(); // until a key, or the signal that ends it
    endwin();
    return 0;
}
