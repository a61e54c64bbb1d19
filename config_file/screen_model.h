// The shell's screen as a configuration image sets it: 80 x 25 cells, each a
// code page 437 character with a foreground and a background colour, and the
// named rectangles the cells were drawn from.
//
// The base screen holds the menu line (row 0, the menus' titles at their
// columns), the message line (row 24) and the application display, question
// and answer windows with their borders and labels. On top of it, one at a
// time, an overlay: a pop-up box, a pull-down menu opened under its title,
// the banner, or the consultation window's text colours as sample lines.
// docs/confman.md ("How the preview draws the screen") says how each part is
// placed where the fields leave it open.
//
// Drawing never fails: any field value, however far off the screen, is cut
// to the 80 x 25 cells, and the rectangles say where it was cut.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace confman {

class ConfigImage;

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

// The PC's text colours 0-15; every stored colour is taken modulo 16.
inline constexpr std::uint8_t COLOR_BLACK = 0;
inline constexpr std::uint8_t COLOR_WHITE = 7;

struct ScreenCell {
    std::uint8_t character = ' '; // code page 437
    std::uint8_t fore = COLOR_WHITE;
    std::uint8_t back = COLOR_BLACK;
    bool operator==(const ScreenCell&) const = default;
};

// A part of the screen, named as j6cfg names the field it comes from
// ("answerWindow", "fileBox", "menuBox", "banner", "menuLine" for the menu
// line, "messageLine", "menus[2].title" for a title on the menu line,
// "menus[2].entries[0].title" for an entry of an open pull-down,
// "consultationColors" for the sample lines). The rectangle is the part that
// lies on the screen; `cut` tells that the field's own size went further.
struct ScreenRect {
    std::string name;
    int row = 0;
    int column = 0;
    int height = 0;
    int width = 0;
    bool cut = false;
    bool operator==(const ScreenRect&) const = default;
};

// What is drawn over the base screen.
enum class OverlayKind {
    FILE_BOX,
    PROMPT_BOX,
    EDIT_BOX,
    CONFIRMATION_BOX,
    MENU,         // the pull-down of menus[menuIndex]
    BANNER,       // the banner window with its text lines
    CONSULTATION, // the consultation text colours as sample lines
};

struct Overlay {
    OverlayKind kind;
    std::size_t menuIndex = 0; // for MENU: 0-based
    bool operator==(const Overlay&) const = default;
};

// The name `j6cfg render --overlay` takes: "file-box", "prompt-box",
// "edit-box", "confirmation-box", "menu-N" (N counted from 1), "banner",
// "consultation".
std::string overlayName(const Overlay& overlay);

// The overlays of an image in the order the preview steps through them: the
// four pop-up boxes, each menu's pull-down, the banner, the consultation
// sample lines.
std::vector<Overlay> overlaysOf(const ConfigImage& image);

// The overlay of that name, when the image has it (menu-5 of a file with
// four menus has none).
std::optional<Overlay> findOverlay(const ConfigImage& image, std::string_view name);

class ScreenPicture {
  public:
    const ScreenCell& at(int row, int column) const {
        return cells_[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)];
    }
    ScreenCell& at(int row, int column) {
        return cells_[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)];
    }
    bool contains(int row, int column) const {
        return row >= 0 && row < SCREEN_ROWS && column >= 0 && column < SCREEN_COLUMNS;
    }

    // In drawing order: a later rectangle lies over an earlier one.
    const std::vector<ScreenRect>& rects() const { return rects_; }
    void addRect(ScreenRect rect) { rects_.push_back(std::move(rect)); }

    // The rectangle of that name, the last one drawn when several share it.
    const ScreenRect* findRect(std::string_view name) const;

    // The colour of the screen where nothing is drawn: what a terminal larger
    // than 80 x 25 shows around the shell's screen.
    ScreenCell background;

  private:
    std::array<ScreenCell, static_cast<std::size_t>(SCREEN_ROWS* SCREEN_COLUMNS)> cells_{};
    std::vector<ScreenRect> rects_;
};

// The screen of the image, with the overlay (when given) drawn over it.
ScreenPicture drawScreen(const ConfigImage& image, std::optional<Overlay> overlay = std::nullopt);

} // namespace confman
