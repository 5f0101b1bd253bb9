#pragma once

#include "support/TestPaths.h"

#include <wx/string.h>

// The face the build lays out as the program's fonts/arial.ttf.
const wxString kArial = TB_PROGRAM_DIR "/fonts/arial.ttf";
