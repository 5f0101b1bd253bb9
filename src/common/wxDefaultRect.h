#pragma once

#include <wx/gdicmn.h>

// The rectangle that stands for "the whole display" where an area is asked for:
// x -1, y -1, width 0, height 0.
extern const wxRect wxDefaultRect;
