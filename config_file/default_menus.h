// The four pull-down menus a new configuration starts with.
#pragma once

namespace confman {

class ConfigImage;

// Replaces the menus of image with the built-in set: "Execution" (10
// entries), "Knowledge Base" (16), "Cache" (8) and "Tracing" (11).
void installDefaultMenus(ConfigImage& image);

} // namespace confman
