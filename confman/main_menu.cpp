/*
 * Builds the bar menu as plain data: first the three pull-downs, then the six bar items, three of
 * which take over a pull-down. The actions come from the ScreenActions passed in, except the one
 * for Exit, which is a parameter of its own. Nothing is drawn or run here.
 */
#include "confman/main_menu.h"

#include <string>
#include <utility>

namespace confman {

// A pull-down item's description: its purpose padded to 62 characters, then
// the way out.
static std::string pullDownDescription(const std::string& purpose) {
    std::string text = purpose;
    // Cuts as well as pads, so the ESC text starts at offset 62 whatever the purpose: 28
    // characters get 34 blanks, while a purpose over 62 would lose its end.
    text.resize(62, ' ');
    return text + "ESC to Cancel";
}

static kit::PullDownItem item(const char* text, const char* purpose, kit::MenuAction action) {
    return kit::PullDownItem{text, pullDownDescription(purpose), std::move(action)};
}

std::vector<kit::BarItem> mainMenuItems(const ScreenActions& a, kit::MenuAction exitAction) {
    // Row 2 is right under the bar, and the frame is two rows higher than its item count: 7 for
    // five items, 4 for two.
    kit::PullDownMenu windows{
        kit::Rect{2, 1, 7, 22},
        {
            item("Panels", "Configure the Panels windows", a.panels),
            item("Consultation", "Configure the Consultation window", a.consultation),
            item("Application Display", "Configure the Display window", a.displayWindow),
            item("Question", "Configure the Question window", a.questionWindow),
            item("Answer", "Configure the Answer window", a.answerWindow),
        }};
    kit::PullDownMenu popUps{
        kit::Rect{2, 12, 7, 22},
        {
            item("File Box", "Configure the File Box", a.fileBox),
            item("Prompt Box", "Configure the Pop-Up Prompt Box", a.promptBox),
            item("Edit Box", "Configure the Pop-Up Edit Box", a.editBox),
            item("Confirmation Box", "Configure the Pop-Up Confirmation Box", a.confirmationBox),
            item("Pull-Down Menu Box", "Configure the Pull-Down Menu Box", a.menuBox),
        }};
    kit::PullDownMenu banner{
        kit::Rect{2, 37, 4, 10},
        {
            item("Layout", "Configure the System Banner Layout", a.bannerLayout),
            item("Text", "Configure the System Banner Text", a.bannerText),
        }};
    std::vector<kit::BarItem> bar;
    // A title's column is the previous column plus that title's length plus 4: 1 + 7 + 4 = 12. The
    // columns 1, 12 and 37 also stand in the pull-downs' frames, so move both together.
    bar.push_back({"Windows", 1, "Configure J.6 windows", {}, std::move(windows)});
    bar.push_back({"Pop-Up Boxes", 12, "Configure J.6 Pop-Up Boxes", {}, std::move(popUps)});
    // Runs its action directly, so it has no pull-down; items with a pull-down have an empty
    // action instead.
    bar.push_back({"Menus", 28, "Configure J.6 Pull-Down Menus", a.pullDownMenus, std::nullopt});
    bar.push_back({"Banner", 37, "Configure System Banner", {}, std::move(banner)});
    bar.push_back({"General", 47, "Configure general parameters", a.general, std::nullopt});
    bar.push_back({"Exit", 58, "Exit to DOS", std::move(exitAction), std::nullopt});
    return bar;
}

} // namespace confman
