#pragma once
// How assistive technology reads a window made of a plain widget: as the
// dialog or frame it is on screen, named by its title. Qt reads any plain
// widget as a filler, top-level or not.

namespace platform {

// Installs the reader of such windows; the program and the window tests
// call it once their application object exists.
void installWindowAccessibility();

}  // namespace platform
