// The least a full-screen program does to show its first screen: set the
// locale, start the terminal library, fill the 80 x 25 screen in colour and
// show it. The start-up of confman is set against this one's. With
// --redraw, each key then redraws the whole screen: the yardstick of
// confman's full-screen drawing.
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <clocale>
#include <string>

int main(int argc, char** argv) {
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
    if (argc < 2 || std::string(argv[1]) != "--redraw") {
        getch(); // until a key, or the signal that ends it
        endwin();
        return 0;
    }
    // Each key redraws every cell in the other character and colours: the
    // least a full-screen redraw costs.
    if (has_colors()) {
        init_pair(2, COLOR_BLACK, COLOR_CYAN);
    }
    for (int redraw = 1; getch() != ERR; ++redraw) {
        const bool odd = redraw % 2 == 1;
        attrset(COLOR_PAIR(odd ? 2 : 1));
        const std::string cells(80, odd ? '#' : '.');
        for (int line = 0; line < 25; ++line) {
            mvaddstr(line, 0, cells.c_str());
        }
        mvaddstr(24, 0, "bare screen redrawn");
        refresh();
    }
    endwin();
    return 0;
}
