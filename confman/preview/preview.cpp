/*
 * Paints the configured shell screen over the whole terminal and lets keys step through its
 * overlays until Esc or F8. A form's draft, when there is one, is first written over a copy of the
 * image; that one image then feeds the overlay list, the picture, the titles and the findings box,
 * so they agree with each other. Each pass of the key loop redraws the screen from a few local
 * values, and the screen saved before the first pass is put back at the end. Forms and menus enter
 * through separate key handlers, and the menu handler passes no draft.
 */
#include "confman/preview/preview.h"

#include "config_file/config_image.h"
#include "config_file/layout_check.h"
#include "config_file/screen_model.h"
#include "confman/kit/border_set.h"
#include "confman/kit/form.h"
#include "confman/kit/key_codes.h"
#include "confman/kit/text_wrap.h"
#include "confman/kit/window.h"
#include "confman/preview/picture_paint.h"

#include <algorithm>
#include <optional>

namespace confman {

namespace {

// With the separator before it this takes 47 of the 80 columns, so it is used while the title and
// the note need no more than 33.
constexpr const char* KEYS_TEXT = "Left/Right: overlays  L: findings  Esc: back";
constexpr const char* SHORT_KEYS_TEXT = "Arrows, L, Esc";
constexpr std::size_t HINT_WIDTH = kit::SCREEN_COLUMNS;
constexpr const char* NO_FINDINGS_TEXT = "No findings: everything fits the screen.";

// Where the findings are listed, over the preview.
constexpr kit::Rect FINDINGS_BOX{2, 2, 21, 76};

// How an overlay is called in the hint.
std::string overlayTitle(const ConfigImage& image, const std::optional<Overlay>& overlay) {
    if (!overlay) {
        return "Screen";
    }
    switch (overlay->kind) {
    case OverlayKind::FILE_BOX:
        return "File Box";
    case OverlayKind::PROMPT_BOX:
        return "Prompt Box";
    case OverlayKind::EDIT_BOX:
        return "Edit Box";
    case OverlayKind::CONFIRMATION_BOX:
        return "Confirmation Box";
    case OverlayKind::MENU: {
        std::string title = "Menu " + std::to_string(overlay->menuIndex + 1);
        // An index past the stored menus gets the number alone, as does a menu without a title;
        // index 0 with the title File reads "Menu 1 File".
        if (overlay->menuIndex < image.menus.size()) {
            const std::string name = image.menus[overlay->menuIndex].header.title();
            if (!name.empty()) {
                title += " " + name;
            }
        }
        return title;
    }
    case OverlayKind::BANNER:
        return "Banner";
    case OverlayKind::CONSULTATION:
        return "Consultation colours";
    }
    return {};
}

// Lists the findings in a box until Esc, L or F8; Up, Down, PgUp, PgDn,
// Home and End scroll.
void showFindings(kit::Kit& kit, const ConfigImage& image) {
    kit::Window box(kit, FINDINGS_BOX, kit::BORDER_DOUBLE, kit::ATTR_BAR, kit::ATTR_BAR);
    box.setTitle(" Layout findings (Up/Down scroll, Esc: back) ");
    box.open();
    // A finding a line, wrapped, its further lines indented.
    std::vector<std::string> lines;
    for (const LayoutFinding& finding : checkLayout(image)) {
        // Two columns less than the box has, which is the room the indent of the further lines
        // needs.
        const std::vector<std::string> wrapped = kit::wrapText(finding.line(), box.columns() - 2);
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            lines.push_back((i == 0 ? "" : "  ") + wrapped[i]);
        }
    }
    if (lines.empty()) {
        lines.push_back(NO_FINDINGS_TEXT);
    }
    const int rows = box.rows();
    const int count = static_cast<int>(lines.size());
    // The greatest first line: 25 lines in 19 rows give 6, and a list that fits gives 0, so that
    // no key scrolls it.
    const int last = std::max(0, count - rows);
    int top = 0;
    while (true) {
        box.clear();
        for (int i = 0; i < rows && top + i < count; ++i) {
            box.print(i, 0, lines[static_cast<std::size_t>(top + i)]);
        }
        const int key = kit.readKey();
        if (key == kit::key::ESC || key == kit::key::F8 || key == 'l' || key == 'L') {
            break;
        }
        if (key == kit::key::DOWN) {
            top = std::min(top + 1, last);
        } else if (key == kit::key::UP) {
            top = std::max(top - 1, 0);
        } else if (key == kit::key::PGDN) {
            top = std::min(top + rows, last);
        } else if (key == kit::key::PGUP) {
            top = std::max(top - rows, 0);
        } else if (key == kit::key::HOME) {
            top = 0;
        } else if (key == kit::key::END) {
            top = last;
        } else {
            kit.beep();
        }
    }
    box.close();
}

} // namespace

std::string previewHint(const std::string& overlay, const std::vector<std::string>& notTaken) {
    const std::string head = "Preview: " + overlay;
    std::string note;
    for (const std::string& label : notTaken) {
        std::string name = label;
        // Labels come as their form shows them, so "Height: " is named "Height" in the note.
        while (!name.empty() && (name.back() == ' ' || name.back() == ':')) {
            name.pop_back();
        }
        note += (note.empty() ? " | drawn as stored: " : ", ") + name;
    }
    // The keys always end the line: in short when the line is long, and
    // what comes before them is cut when even that does not fit.
    std::string tail;
    // For example, "Preview: Menu 1" with Height and Width not taken needs 48 columns before the
    // keys: the long form would make 95, so the short one is used and the line is 65 long.
    for (const char* keys : {KEYS_TEXT, SHORT_KEYS_TEXT}) {
        tail = std::string(" | ") + keys;
        if (head.size() + note.size() + tail.size() <= HINT_WIDTH) {
            return head + note + tail;
        }
    }
    std::string front = head + note;
    // Reached only when the short keys do not fit either, so front is longer than the room left
    // and this cuts it, never pads it.
    front.resize(HINT_WIDTH - tail.size());
    return front + tail;
}

void runPreview(kit::Kit& kit, const ConfigImage& image, const PreviewDraft* draft) {
    // A copy only when there are values being typed to draw over it: the
    // image of a large file is worth not copying on every F8.
    std::optional<ConfigImage> edited;
    std::vector<std::string> notTaken;
    std::string marked;
    std::string startOverlay;
    if (draft != nullptr) {
        if (draft->apply) {
            edited = image;
            // The copy must be complete before this call, which overwrites only what the form
            // edits. The live image goes along because the draft may need it to find where its own
            // bytes lie in the copy.
            notTaken = draft->apply(image, *edited);
        }
        marked = draft->marked;
        startOverlay = draft->overlay;
    }
    // Everything below reads shown, not image; mixing the two would let the overlay indexes and
    // the picture disagree.
    const ConfigImage& shown = edited ? *edited : image;
    const std::vector<Overlay> overlays = overlaysOf(shown);
    const int count = static_cast<int>(overlays.size());
    // -1 is the base screen; 0 ... count - 1 the overlays.
    int current = -1;
    if (const std::optional<Overlay> start = findOverlay(shown, startOverlay)) {
        current = static_cast<int>(std::find(overlays.begin(), overlays.end(), *start) -
                                   overlays.begin());
    }

    // A copy, not a reference, since the loop paints over the kit's own screen. It holds the row
    // below the screen too, so the assignment at the end also removes the hint there.
    const kit::Screen saved = kit::Screen(kit.screen());
    const bool monochrome = kit::isMonochromeMode(kit.videoMode());
    const bool below = kit.hasRowBelow();
    bool firstKey = true;
    bool marking = true;
    while (true) {
        const std::optional<Overlay> overlay =
            current < 0 ? std::nullopt : std::optional(overlays[static_cast<std::size_t>(current)]);
        const ScreenPicture picture = drawScreen(shown, overlay);
        kit::Screen& screen = kit.screen();
        paintPicture(screen, picture, monochrome);
        // The picture may lack the marked rectangle, for instance while another overlay is shown;
        // then nothing is outlined. The repaint just above has already removed the mark of the
        // pass before.
        if (const ScreenRect* rect = marked.empty() ? nullptr : picture.findRect(marked);
            rect != nullptr && marking) {
            markOutline(screen, *rect, monochrome);
        }
        const std::string hint = previewHint(overlayTitle(shown, overlay), notTaken);
        const std::uint8_t hintAttr = kit.attribute(kit::ATTR_BAR);
        if (below) {
            screen.below = hint;
            screen.belowAttr = hintAttr;
        } else if (firstKey) {
            // No row under the screen: the hint stands over the message line
            // until the first key.
            screen.fill(kit::Rect{kit::SCREEN_ROWS - 1, 0, 1, kit::SCREEN_COLUMNS},
                        kit::Cell{' ', hintAttr});
            screen.write(kit::SCREEN_ROWS - 1, 0, hint, hintAttr);
        }
        kit.hideCursor();

        const int key = kit.readKey();
        // Any key ends the hint on the message line, even one that only beeps: the next pass
        // repaints that row and does not write the hint again.
        firstKey = false;
        if (key == kit::key::ESC || key == kit::key::F8) {
            break;
        }
        if (key == kit::key::RIGHT || key == kit::key::DOWN) {
            // With three overlays the steps go -1, 0, 1, 2 and back to -1.
            current = current + 1 < count ? current + 1 : -1;
        } else if (key == kit::key::LEFT || key == kit::key::UP) {
            // From the base screen this wraps to the last overlay; with no overlays count - 1 is
            // -1, so the base screen stays.
            current = current < 0 ? count - 1 : current - 1;
        } else if (key == kit::key::HOME) {
            current = -1;
        } else if (key == 'l' || key == 'L') {
            showFindings(kit, shown);
        } else if (key == 'm' || key == 'M') {
            marking = !marking;
        } else {
            kit.beep();
        }
    }
    kit.screen() = saved;
}

// The draft is the user datum of the form, not of the field, whose own datum may be something else
// such as a number range. With no current field, the image is shown as stored.
int previewFromForm(kit::Kit& kit, const ConfigImage& image) {
    const kit::Field* field = kit.currentField();
    const PreviewDraft* draft = field != nullptr ? field->form().userData<PreviewDraft>() : nullptr;
    runPreview(kit, image, draft);
    return kit::STAY_IN_FIELD;
}

// The handler keeps a reference to image, so each F8 shows its state at that moment, and image
// must live as long as the kit can call the handler.
void installPreviewMenuKey(kit::Kit& kit, const ConfigImage& image) {
    kit.setMenuKeys({{kit::key::F8, [&image](kit::Kit& k) { runPreview(k, image, nullptr); }}});
}

} // namespace confman
