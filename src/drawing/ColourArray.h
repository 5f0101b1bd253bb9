#pragma once

#include "common/QuorObjArray.h"

#include <wx/colour.h>

QUOR_DECLARE_OBJARRAY(wxColour, ColourArray);
