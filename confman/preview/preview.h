// The preview: the shell's screen as the configuration will draw it, over
// the whole terminal, until Esc or F8.
//
// Keys: Right or Down steps to the next overlay (each pop-up box, each
// menu's pull-down, the banner, the consultation colours, then the base
// screen again), Left or Up to the previous one, Home back to the base
// screen; L lists the layout findings; M switches the mark of the part
// being edited off and on; Esc or F8 goes back. Any other key beeps.
#pragma once

#include "confman/kit/kit.h"
#include "confman/preview/preview_draft.h"

#include <string>
#include <vector>

namespace confman {

class ConfigImage;

// Shows the preview of image (with draft's values over it, when there is a
// draft) and gives the screen back exactly as it was, cursor included.
void runPreview(kit::Kit& kit, const ConfigImage& image, const PreviewDraft* draft);

// The one-line hint: which overlay is shown, the fields drawn with their
// stored values, and the keys (in short when the line is long). At most 80
// characters, the keys always shown.
std::string previewHint(const std::string& overlay, const std::vector<std::string>& notTaken);

// The preview key of forms: runs the preview with the draft of the form
// being edited, if it has one, and goes on editing the same field.
int previewFromForm(kit::Kit& kit, const ConfigImage& image);

// Makes F8 show the preview in every bar menu and pull-down of kit.
void installPreviewMenuKey(kit::Kit& kit, const ConfigImage& image);

} // namespace confman
