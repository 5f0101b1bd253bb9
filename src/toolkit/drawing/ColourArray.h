/*
 * Declares ColourArray, an array type with wxColour elements, through a project macro.
 */
#pragma once

#include "foundation/common/QuorObjArray.h"

#include <wx/colour.h>

QUOR_DECLARE_OBJARRAY(wxColour, ColourArray);
