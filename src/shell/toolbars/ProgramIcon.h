#pragma once

// The program icon lives with the canvas windows, which use it too; this name still serves
// the includes that have not moved.
#include "toolkit/bitmapcanvas/ProgramIcon.h"
